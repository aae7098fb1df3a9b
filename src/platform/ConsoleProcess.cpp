/*
 * Runs an external console program to its end and gathers its output. Run starts the program with
 * standard input from the null device, a UTF-8 character locale and, optionally, its own process
 * group, then waits in kSlice steps, passing output to Deliver after each step and checking the
 * cancel flag and the deadline. Cancelling or timing out goes through Stop, which asks the program
 * to end, keeps collecting output for kGracePeriod, then kills it. After a normal end the exit is
 * classified, and a nonzero code adds the last non-blank line of standard error to the error text.
 */
#include "ConsoleProcess.h"

#include "i18n/MessageTexts.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// How long a stopped program gets to clean up (remove its partial output) before it is killed.
constexpr std::chrono::milliseconds kGracePeriod = 3s;
// How often a waiting run looks at its cancel flag and hands on output.
constexpr std::chrono::milliseconds kSlice = 50ms;

// A substring test without regard to case: "en_US.UTF-8" and "C.utf8" count, an empty value does
// not.
bool IsUtf8Locale(const QString &value)
{
    const QString lower = value.toLower();
    return lower.contains(QLatin1String("utf-8")) || lower.contains(QLatin1String("utf8"));
}

// Reads only what arrived since the last call, so repeated calls never duplicate bytes. Each chunk
// is added to result and passed to onOutput, with false for standard output and true for standard
// error.
void Deliver(QProcess &process, ConsoleProcess::Result &result, const ConsoleProcess::Options &options)
{
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    result.standardOutput += out;
    result.standardError += err;
    if (options.onOutput) {
        if (!out.isEmpty())
            options.onOutput(out, false);
        if (!err.isEmpty())
            options.onOutput(err, true);
    }
}

// On Unix a negative pid addresses the whole process group, reaching children the program started;
// this only reaches them when the child made its own group, so group follows ownProcessGroup.
// Without a pid, Qt's terminate or kill is used.
void Signal(QProcess &process, bool group, [[maybe_unused]] bool hard)
{
#ifdef Q_OS_UNIX
    const pid_t pid = pid_t(process.processId());
    if (pid > 0) {
        ::kill(group ? -pid : pid, hard ? SIGKILL : SIGTERM);
        return;
    }
#endif
    if (hard)
        process.kill();
    else
        process.terminate();
}

// Asks the program (and its group) to end, then kills what is left after the grace period.
void Stop(QProcess &process, ConsoleProcess::Result &result, const ConsoleProcess::Options &options)
{
    Signal(process, options.ownProcessGroup, false);
    QDeadlineTimer grace(kGracePeriod);
    // Output is still collected during the grace period, so the program's last messages reach the
    // result.
    while (process.state() != QProcess::NotRunning && !grace.hasExpired()) {
        process.waitForFinished(int(kSlice.count()));
        Deliver(process, result, options);
    }
    if (process.state() != QProcess::NotRunning) {
        Signal(process, options.ownProcessGroup, true);
        // After the hard signal the wait is bounded by another grace period.
        process.waitForFinished(int(std::chrono::milliseconds(kGracePeriod).count()));
    }
    // Catches output written between the last poll and the end of the program.
    Deliver(process, result, options);
}

QString ProgramName(const QString &program)
{
    return QFileInfo(program).fileName();
}

} // namespace

QProcessEnvironment ConsoleProcess::ChildEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The character type in effect is the first of LC_ALL, LC_CTYPE and LANG that is set.
    QString ctype = environment.value(QStringLiteral("LC_ALL"));
    // Example: LC_ALL empty and LC_CTYPE "C" make ctype "C", which is not UTF-8, so LC_CTYPE is
    // forced; LANG is not consulted.
    if (ctype.isEmpty())
        ctype = environment.value(QStringLiteral("LC_CTYPE"));
    if (ctype.isEmpty())
        ctype = environment.value(QStringLiteral("LANG"));
    if (!IsUtf8Locale(ctype)) {
        // LC_ALL would override LC_CTYPE, so it is removed; the other locale categories stay as
        // they were.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    }
    return environment;
}

ConsoleProcess::Result ConsoleProcess::Run(const QString &program, const QStringList &arguments, const Options &options)
{
    Result result;
    if (program.isEmpty()) {
        result.errorText = Msg(u"program_not_set");
        return result;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that asks for input reads end of file instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(ChildEnvironment());
#ifdef Q_OS_UNIX
    if (options.ownProcessGroup)
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif

    const QDeadlineTimer deadline(options.timeLimit);
    process.start(program, arguments, QIODevice::ReadOnly);
    // Waits at most the time left before the deadline, but never less than 1 ms.
    if (!process.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        result.status = Status::FailedToStart;
        result.errorText = MsgWith(u"program_cannot_start", {program, process.errorString()});
        // A program that did not start in time is killed and briefly waited for before returning.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }

    while (process.state() != QProcess::NotRunning) {
        // Cancelling is checked before the deadline, so a run that is both cancelled and expired
        // reports Cancelled.
        if (options.cancel && options.cancel->load()) {
            result.status = Status::Cancelled;
            Stop(process, result, options);
            result.errorText = MsgWith(u"program_stopped", ProgramName(program));
            return result;
        }
        if (deadline.hasExpired()) {
            result.status = Status::TimedOut;
            Stop(process, result, options);
            const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(options.timeLimit).count();
            result.errorText = MsgWith(u"program_timed_out", {ProgramName(program), QString::number(seconds)});
            return result;
        }
        // Each wait lasts at most kSlice and never past the deadline: with 120 ms left it waits
        // 50, 50, then 20 ms.
        const qint64 wait = std::clamp<qint64>(deadline.remainingTime(), 1, kSlice.count());
        process.waitForFinished(int(wait));
        Deliver(process, result, options);
    }
    // Picks up what the program wrote between the last step and its end.
    Deliver(process, result, options);

    // A crash returns before exitCode is set and without standard error in the text.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.status = Status::Crashed;
        result.errorText = MsgWith(u"program_crashed", ProgramName(program));
        return result;
    }
    result.status = Status::Finished;
    result.exitCode = process.exitCode();
    if (result.exitCode != 0) {
        result.errorText = MsgWith(u"program_failed", {ProgramName(program), QString::number(result.exitCode)});
        // Example: standard error "warn\nerror: bad file\n\n" gives the lines warn, "error: bad
        // file" and an empty one; the backward scan skips the empty line and appends "error: bad
        // file".
        const QStringList errorLines = Lines(result.standardError);
        for (auto it = errorLines.crbegin(); it != errorLines.crend(); ++it) {
            if (!it->trimmed().isEmpty()) {
                result.errorText += u' ' + it->trimmed();
                break;
            }
        }
    }
    return result;
}

QStringList ConsoleProcess::Lines(const QByteArray &output)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = output.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = output.at(i);
        if (ch != '\n' && ch != '\r')
            continue;
        lines.append(QString::fromUtf8(output.constData() + start, i - start));
        // "\r\n" counts as one line end, and a lone '\r' or '\n' ends a line too, so "a\r\nb\rc"
        // gives a, b and c.
        if (ch == '\r' && i + 1 < n && output.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end is kept; two line ends in a row give an empty line between
    // them.
    if (start < n)
        lines.append(QString::fromUtf8(output.constData() + start, n - start));
    return lines;
}
