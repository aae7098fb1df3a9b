#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>

// Runs one console program to its end: no shell, no window, standard input empty, standard
// output and standard error both collected, a time limit, and a UTF-8 locale for the child
// (lame writes empty tags for Cyrillic titles under the C locale). A program that does not end
// in time, or whose run is cancelled, is stopped together with the programs it started.
// Any thread may run programs; each call owns its own process.
class ConsoleProcess
{
public:
    enum class Status {
        Finished,      // the program ended by itself; see exitCode
        FailedToStart, // not found, not executable, or the system refused
        TimedOut,      // stopped at the time limit
        Cancelled,     // stopped because the cancel flag was set
        Crashed,       // ended by a signal it did not ask for
    };

    struct Options
    {
        std::chrono::milliseconds timeLimit{30000};
        // Checked while the program runs; when it becomes true the program is stopped.
        const std::atomic<bool> *cancel = nullptr;
        // Called with each piece of output as it arrives, on the calling thread.
        std::function<void(const QByteArray &chunk, bool fromStandardError)> onOutput;
        // Start the program in a process group of its own, so that stopping it also stops the
        // programs it started. Our helper programs keep their children in their own group.
        bool ownProcessGroup = true;
    };

    struct Result
    {
        Status status = Status::FailedToStart;
        int exitCode = -1;
        QByteArray standardOutput;
        QByteArray standardError;
        QString errorText; // for the user; empty when the program ended with exit code 0

        bool ok() const { return status == Status::Finished && exitCode == 0; }
    };

    // Starts `program` (a host path, or a bare name looked up through PATH) with `arguments`
    // and waits for its end. Blocks the calling thread.
    static Result Run(const QString &program, const QStringList &arguments, const Options &options);
    static Result Run(const QString &program, const QStringList &arguments)
    {
        return Run(program, arguments, Options());
    }

    // The environment children get: this process's own, with a UTF-8 character type.
    static QProcessEnvironment ChildEnvironment();

    // Splits collected output into lines ("\n", "\r\n" or a lone "\r" end a line), as UTF-8.
    static QStringList Lines(const QByteArray &output);
};
