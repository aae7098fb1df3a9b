#pragma once

#include <QString>
#include <QStringList>

// What brindle's command line asks for. It is read before the application object exists, so
// that --help, --version and a mistake on the command line need no display; the options Qt
// takes itself (-platform, -style, ...) are let through for the application object.
struct StartOptions
{
    bool exit = false; // print `output` and `error` and end with `exitCode` instead of starting
    int exitCode = 0;
    QString output; // for standard output
    QString error;  // for standard error
    bool demoCard = false;
    QString settingsFile; // --ini, as given; empty for the program folder's brindle.ini

    // `arguments` starts with the program's name.
    static StartOptions Parse(const QStringList &arguments);
};
