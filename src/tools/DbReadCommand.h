#pragma once

#include <QStringList>
#include <QTextStream>

// brindle-db read: reads an iTunesDB as the phone load does and prints what it found: a header
// line and one tab-separated line per track, then one line per playlist with its item keys.
// Returns the exit status; errors go to `err` as one line.
int RunDbRead(const QStringList &arguments, QTextStream &out, QTextStream &err);
