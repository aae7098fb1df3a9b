#pragma once

#include "DatabaseReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>

// The diagnostic description of an iTunesDB: one line per byte position whose four bytes end
// in "hm", in the order the reader met them. A line is the position, a tab, the four bytes (for
// a string record "dohm" followed by its type), a tab and the record's description with its
// labelled fields; a position that holds no known tag has an empty description.
namespace iTunesDB {

// Two upper-case hexadecimal digits: "0A", "FF".
QString ByteToHex(uchar byte);

// Appends the line of `record` to `out`, UTF-8, without a line end. A record whose fields run
// past the end of the file gets its name and a note saying so instead of the fields. Tabs and
// line breaks inside texts are written as \t, \r and \n, so a line stays one line.
void AppendRecordLine(std::string &out, const RecordView &record);

// The line of the record at `position` of `file` (the whole file).
QByteArray DescribePosition(QByteArrayView file, qint64 position);

} // namespace iTunesDB
