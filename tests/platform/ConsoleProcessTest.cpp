/*
 * Runs real shell commands through ConsoleProcess::Run and checks what it returns: both output
 * channels, the exit code, the status, errorText and the onOutput chunks. It also checks that
 * arguments reach the program unaltered, that a time limit or cancel flag stops the program, and
 * that children get a UTF-8 locale. ExecutablePath's program lookup is tested alongside, and
 * ProcessEnded reads /proc to see whether a child left behind by a stopped script has gone.
 */
#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include "platform/ConsoleProcess.h"
#include "platform/ExecutablePath.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace std::chrono_literals;

namespace {

// True when the process is gone or only waits to be reaped.
bool ProcessEnded(const QByteArray &pid)
{
    // A missing stat file means no such process exists any more.
    QFile stat("/proc/" + pid.trimmed() + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')', because the command name in parentheses may itself
    // contain ')' or blanks. Without any ')', close is -1 and the result is false.
    const qsizetype close = text.lastIndexOf(')');
    // close + 2 skips ") " to reach the one-letter state, and "Z" marks an ended process that is
    // not yet reaped.
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

} // namespace

class ConsoleProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBothChannelsAndTheExitCode()
    {
        QStringList chunks;
        ConsoleProcess::Options options;
        options.onOutput = [&](const QByteArray &chunk, bool fromError) {
            chunks << QString(fromError ? "err:" : "out:") + QString::fromUtf8(chunk);
        };
        // Exit code 3 still gives Finished, so ok() must also require a zero code. The Cyrillic
        // word checks that stdout is decoded as UTF-8.
        const auto result = ConsoleProcess::Run("sh", {"-c", "echo 'один'; echo two >&2; exit 3"}, options);
        QCOMPARE(result.status, ConsoleProcess::Status::Finished);
        QCOMPARE(result.exitCode, 3);
        QVERIFY(!result.ok());
        QCOMPARE(ConsoleProcess::Lines(result.standardOutput), QStringList{"один"});
        QCOMPARE(ConsoleProcess::Lines(result.standardError), QStringList{"two"});
        QVERIFY(result.errorText.contains("exit code 3"));
        QVERIFY(result.errorText.contains("two"));
        // Each echo is expected as its own chunk, newline included, tagged with its channel.
        QVERIFY(chunks.contains("out:один\n"));
        QVERIFY(chunks.contains("err:two\n"));
    }

    void argumentsReachTheProgramUnchanged()
    {
        const QStringList arguments = {"a b", "\"q\"", "$HOME", "*", "", "x;y", "Песня\\"};
        // The extra "sh" fills $0, so "$@" is exactly the list. The empty string comes back as an
        // empty line, which Lines keeps.
        const auto result = ConsoleProcess::Run("sh", QStringList{"-c", "printf '%s\\n' \"$@\"", "sh"} + arguments);
        QVERIFY(result.ok());
        QCOMPARE(ConsoleProcess::Lines(result.standardOutput), arguments);
    }

    void linesEndInAnyConvention()
    {
        // \r\n, a lone \r and \n each end a line. The empty line between two newlines is kept, and
        // no empty entry follows the final "d".
        QCOMPARE(ConsoleProcess::Lines("a\r\nb\rc\n\nd"), QStringList({"a", "b", "c", "", "d"}));
    }

    void aMissingProgramFailsToStart()
    {
        const auto result = ConsoleProcess::Run("/nonexistent/brindle-nothing", {});
        QCOMPARE(result.status, ConsoleProcess::Status::FailedToStart);
        QVERIFY(result.errorText.contains("brindle-nothing"));
        // An empty program name also fails to start.
        QCOMPARE(ConsoleProcess::Run(QString(), {}).status, ConsoleProcess::Status::FailedToStart);
    }

    // A program that does not end in time is stopped with everything it started.
    void theTimeLimitStopsTheProgramAndItsChildren()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("child.pid");
        // The script backgrounds a sleep, writes that child's pid to the file given as $1 and then
        // waits. Stopping only the script would therefore leave the sleep running.
        const QString script =
            AudioFixture::WriteScript(dir.filePath("hang.sh"), "sleep 60 &\necho $! > \"$1\"\nwait\n");
        ConsoleProcess::Options options;
        options.timeLimit = 300ms;
        QElapsedTimer clock;
        clock.start();
        const auto result = ConsoleProcess::Run(script, {pidFile}, options);
        QCOMPARE(result.status, ConsoleProcess::Status::TimedOut);
        // Far below the 60-second sleep, so the time limit is what ended the run.
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(result.errorText.contains("hang.sh"));
        QFile pid(pidFile);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        const QByteArray childPid = pid.readAll();
        // The child may take a moment to die or be reaped after Run returns, so the check polls
        // for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(childPid), 5000);
    }

    void theCancelFlagStopsTheProgram()
    {
        std::atomic<bool> cancel{false};
        ConsoleProcess::Options options;
        options.cancel = &cancel;
        // The flag is set on the first output, so cancelling happens after "started" is read. exec
        // makes sleep replace the shell.
        options.onOutput = [&](const QByteArray &, bool) { cancel = true; };
        const auto result = ConsoleProcess::Run("sh", {"-c", "echo started; exec sleep 60"}, options);
        QCOMPARE(result.status, ConsoleProcess::Status::Cancelled);
        QCOMPARE(ConsoleProcess::Lines(result.standardOutput), QStringList{"started"});
    }

    // Under the C locale lame writes empty Cyrillic tags; children always get UTF-8.
    void childrenGetAUtf8Locale()
    {
        const QByteArray saved = qgetenv("LC_ALL");
        // The test's own environment is forced to the C locale. The child's `locale charmap`
        // reports UTF-8 only if Run gives children a UTF-8 locale.
        qputenv("LC_ALL", "C");
        const QString ctype = QString::fromUtf8(ConsoleProcess::Run("sh", {"-c", "locale charmap"}).standardOutput);

        QTemporaryDir dir;
        const QString wav = dir.filePath("tone.wav");
        const QString mp3 = dir.filePath("tone.mp3");
        QVERIFY(AudioFixture::WriteWav(wav, 1));
        QString error;
        const bool encoded = AudioFixture::MakeMp3(wav, mp3, {"--tt", "Песня", "--add-id3v2"}, &error);
        // The variable is restored before any check that could return early. isNull tells an unset
        // variable from one set to empty.
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);

        QCOMPARE(ctype.trimmed(), QString("UTF-8"));
        QVERIFY2(encoded, qPrintable(error));
        // The title is read back with TagLib to see whether the Cyrillic text survived encoding.
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData());
        QVERIFY(file.hasID3v2Tag());
        QCOMPARE(QString::fromStdWString(file.ID3v2Tag()->title().toWString()), QString("Песня"));
    }

    void programSettingsResolveLikeStarting()
    {
        QTemporaryDir dir;
        const QString tool = AudioFixture::WriteScript(dir.filePath("my tool"), "exit 0\n");
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        // Quotes around a path with a blank are stripped, and a bare name is found through PATH
        // just as QStandardPaths does.
        QCOMPARE(ExecutablePath::Resolve("\"" + tool + "\""), tool);
        QCOMPARE(ExecutablePath::Resolve("sh"), QStandardPaths::findExecutable("sh"));
        QVERIFY(ExecutablePath::Exists("  lame "));
        // The file exists, but it was created without execute permission.
        QVERIFY(!ExecutablePath::Exists(dir.filePath("plain"))); // not executable
        QVERIFY(!ExecutablePath::Exists("brindle-no-such-program"));
        QVERIFY(!ExecutablePath::Exists(""));
        QVERIFY(ConsoleProcess::Run(ExecutablePath::Resolve("sh"), {"-c", "exit 0"}).ok());
    }
};

BRINDLE_TEST(ConsoleProcessTest)
#include "ConsoleProcessTest.moc"
