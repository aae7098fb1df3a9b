/*
 * Runs brindle-db as a child process and collects its exit code and output. Also copies a folder
 * tree so that a run can change a copy.
 */
#include "ToolFixture.h"

#include "AudioFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace ToolFixture {

Run RunBrindleDb(const QStringList &arguments)
{
    QProcess process;
    process.start(AudioFixture::Tool(QStringLiteral("brindle-db")), arguments);
    // Waits up to 600000 ms, which is 10 minutes, before the output is read.
    process.waitForFinished(600000);
    Run run;
    // A crash gives -1 rather than whatever exit code the process left.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    if (!QDir().mkpath(to))
        return false;
    while (it.hasNext()) {
        const QString path = it.next();
        // The target keeps the path below `from`: with from /a/src, the entry /a/src/x/y.mp3 goes
        // to `to` + /x/y.mp3.
        const QString target = to + path.mid(from.size());
        // Folders are made and files copied. QFile::copy does not overwrite, so a file already at
        // the target stops the copy with false.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

} // namespace ToolFixture
