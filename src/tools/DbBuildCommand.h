#pragma once

#include <QStringList>
#include <QTextStream>

// brindle-db build: builds an iTunesDB from a tab-separated track file without the window.
// Returns the exit status; errors go to `err` as one line.
int RunDbBuild(const QStringList &arguments, QTextStream &out, QTextStream &err);
