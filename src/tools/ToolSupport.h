#pragma once

#include <QString>
#include <QTemporaryFile>

#include <atomic>
#include <memory>

// What brindle-aacd and brindle-aacp share: a stop flag raised by SIGTERM, SIGINT and SIGHUP
// (a caller that gives up on us, or a user's Ctrl+C), one-line messages on standard error, and an
// output file that appears whole or not at all.
namespace ToolSupport {

// Installs the signal handlers; the returned flag turns true when one of the signals arrives.
const std::atomic<bool> &InstallStopFlag();

// Prints "<program>: <message>" as one line on standard error.
void PrintError(const QString &message);

// A file that the child programs write under a temporary name in the destination's folder and
// that replaces the destination only when commit() is called. Left uncommitted, it is removed.
class PartialOutput
{
public:
    explicit PartialOutput(const QString &destination);

    // False (with a message in error()) when the temporary file cannot be created.
    bool open();
    QString path() const { return file_ ? file_->fileName() : QString(); }
    qint64 size() const;
    // Moves the finished file over the destination.
    bool commit();
    QString error() const { return error_; }

private:
    QString destination_;
    std::unique_ptr<QTemporaryFile> file_;
    QString error_;
};

} // namespace ToolSupport
