/*
 * Gives the tools a stop flag raised by SIGTERM, SIGINT or SIGHUP, one-line error messages on
 * standard error, and PartialOutput. The calls must run in this order: open() makes a temporary
 * file beside the destination, the child programs write it through path(), then commit() renames
 * it over the destination. An uncommitted QTemporaryFile removes its file when destroyed.
 */
#include "ToolSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace ToolSupport {

namespace {

// One flag serves all three signals and nothing here clears it.
std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int)
{
    stopRequested.store(true);
}

} // namespace

const std::atomic<bool> &InstallStopFlag()
{
    // Only a lock-free atomic can be stored from a signal handler without risk of a lock.
    static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return stopRequested;
}

void PrintError(const QString &message)
{
    QString line = QCoreApplication::applicationName() + QStringLiteral(": ") + message;
    // Line breaks become spaces, so "a\nb" prints as "a b" and the message stays one line.
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

PartialOutput::PartialOutput(const QString &destination)
    : destination_(destination)
{
}

bool PartialOutput::open()
{
    const QFileInfo target(destination_);
    // For "/out/song.m4a" the template is "/out/.song.m4a.XXXXXX.part". Being in the same folder
    // keeps the later rename on one filesystem.
    file_ = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                             QStringLiteral(".XXXXXX.part"));
    if (!file_->open()) {
        error_ = QStringLiteral("cannot write into %1: %2").arg(target.absolutePath(), file_->errorString());
        file_.reset();
        return false;
    }
    file_->close(); // the child programs write it by name
    return true;
}

qint64 PartialOutput::size() const
{
    // Read from disk by name because other programs write it; 0 before open() or after commit().
    return file_ ? QFileInfo(file_->fileName()).size() : 0;
}

bool PartialOutput::commit()
{
    if (!file_)
        return false;
    // Temporary files are private to their owner; the finished file is an ordinary one.
    file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
    // rename() replaces the destination in one step, so a reader never sees half a file.
    const QByteArray from = QFile::encodeName(file_->fileName());
    const QByteArray to = QFile::encodeName(destination_);
    // On failure file_ stays set, so its temporary file is still removed later.
    if (std::rename(from.constData(), to.constData()) != 0) {
        error_ = QStringLiteral("cannot write %1").arg(destination_);
        return false;
    }
    // The file now lives under the destination name, so the destructor must not try to remove it.
    file_->setAutoRemove(false);
    file_.reset();
    return true;
}

} // namespace ToolSupport
