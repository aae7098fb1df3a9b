#pragma once

#include <QStringList>
#include <QTextStream>

// brindle-db build: builds an iTunesDB from a tab-separated track file without the window.
// Returns the exit status (0 done, 1 an error, 2 an upload path that the upload path rule
// refuses); errors go to `err` as one line.
int RunDbBuild(const QStringList &arguments, QTextStream &out, QTextStream &err);
