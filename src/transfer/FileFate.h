#pragma once

#include <QMetaType>
#include <QString>

// What became of one file an update run was to place on the card, sent by the copy and
// conversion workers once it is known. A console run prints it as one line; the window does not
// need it.
struct FileFate
{
    enum class Action {
        Copied,    // copied onto the card under cardPath
        Converted, // converted into cardPath
        Present,   // the same file was already there under cardPath
        Skipped,   // left out on purpose (no room for it with CheckFreeSpace on)
        Failed,    // not placed; reason says why
    };
    Action action = Action::Copied;
    QString source;   // the computer file (program path)
    QString cardPath; // drive form; empty unless placed
    qint64 bytes = 0; // the size of the file on the card, or of the source when not placed
    QString reason;   // empty unless skipped or failed
};

Q_DECLARE_METATYPE(FileFate)
