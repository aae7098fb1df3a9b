#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// brindle-db describe: the diagnostic lines of an iTunesDB, one per record position, UTF-8 with
// LF line ends, written to `out`. A damaged file gets its lines up to the damaged record, whose
// line says so, then an error. Returns the exit status; errors go to `err` as one line.
int RunDbDescribe(const QStringList &arguments, QIODevice &out, QTextStream &err);
