#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The phone's Play Counts file, beside the iTunesDB. The phone writes it; the program reads it
// (and writes one only for the demo card). Only these parts are used (integers big-endian):
//   offset 8         be32 L, the length of one entry
//   offset 12        be32 N, the number of entries
//   offset 96 + i*L  be32 play count of the i-th track of the iTunesDB, for i = 0 .. N-1
// Everything else in the file is ignored.

// Empties `list`, then appends the play count of each entry in decimal, at most `maxEntries`.
// An entry that lies beyond the end of a file cut short reads "0"; a file too short for its
// header has no entries. `present`, when given, gets how many of the entries the file really
// holds. Returns an error text when the file cannot be opened or read, and an empty text
// otherwise. `path` is a program path (drive form or host path).
QString ReadPlayCounts(const QString &path, QStringList &list, qsizetype maxEntries, qsizetype *present = nullptr);

// The bytes of a Play Counts file with one entry per value of `counts`: the tag "pdhm", the
// header length 96, the entry length 16, the number of entries, and each entry its play count
// followed by 12 zero bytes.
QByteArray MakePlayCounts(const QList<quint32> &counts);
