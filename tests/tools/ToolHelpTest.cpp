// --help and --version of every program and brindle-db command, run as programs.

#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Answer
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the named program from AudioFixture::Tool with a copied environment and waits up to 60
// seconds. It reads standard output and standard error as UTF-8 only after the program has
// finished. A timeout returns the default Answer, with exit code -1 and empty texts. A crash gives
// -1 with whatever text was printed, so every caller's check for exit code 0 fails in both cases.
Answer RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Starting from the whole system environment keeps every other variable the tools may need;
    // only the display names below are dropped.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Help needs no display: brindle reads its command line before any window exists.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // The environment only takes effect if it is set before start().
    process.setProcessEnvironment(environment);
    process.start(AudioFixture::Tool(program), arguments);
    // 60000 ms; a program still running then counts as a failure through the -1 exit code rather
    // than blocking the test run.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class ToolHelpTest : public QObject
{
    Q_OBJECT

private slots:
    // Each answers with exit status 0, its text on standard output and nothing on standard error,
    // whatever else the command line holds.
    void everyProgramAndCommandAnswers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines"); // lines the output must hold

        // QStringLiteral needs a string literal, so the build must define BRINDLE_VERSION as one.
        const QString version = QStringLiteral(BRINDLE_VERSION);
        QTest::newRow("brindle --help") << "brindle" << QStringList{"--help"}
                                        << QStringList{"Usage: brindle [options]"};
        QTest::newRow("brindle --version")
            << "brindle" << QStringList{"--version"} << QStringList{"Brindle " + version};
        // Each expected line must equal a whole printed line, so the leading blanks of the
        // continuation lines are part of what is checked.
        QTest::newRow("brindle-db --help")
            << "brindle-db" << QStringList{"--help"}
            << QStringList{"usage: brindle-db build --drive LETTER [--upload-path PATH] --tracks TRACKS.tsv",
                           "       brindle-db read FILE [--drive LETTER]", "       brindle-db describe FILE",
                           "  brindle-db COMMAND --help tells more about each command."};
        QTest::newRow("brindle-db -h") << "brindle-db" << QStringList{"-h"}
                                       << QStringList{"       brindle-db --help | --version"};
        QTest::newRow("brindle-db --version")
            << "brindle-db" << QStringList{"--version"} << QStringList{"brindle-db " + version};
        // Shared by two rows, so --help given after an option must print the same text as --help
        // given alone.
        const QStringList buildHelp = {
            "                   Time      the play time as minutes:seconds, such as 3:45",
            "                   Size      the file's size in bytes",
            "                   FileName  the file in drive form, such as E:\\mobile\\audio\\song.mp3; a file",
            "                 playlist, in the order the phone lists them. The first one is the phone's",
        };
        QTest::newRow("build --help") << "brindle-db" << QStringList{"build", "--help"} << buildHelp;
        QTest::newRow("build, --help after an option")
            << "brindle-db" << QStringList{"build", "--drive", "E", "-h"} << buildHelp;
        QTest::newRow("read --help") << "brindle-db" << QStringList{"read", "--help"}
                                     << QStringList{"usage: brindle-db read FILE [--drive LETTER]"};
        QTest::newRow("read, --help after the file")
            << "brindle-db" << QStringList{"read", "iTunesDB", "--help"}
            << QStringList{"  --drive  the drive letter the locations are put on (default E)."};
        QTest::newRow("describe --help") << "brindle-db" << QStringList{"describe", "--help"}
                                         << QStringList{"usage: brindle-db describe FILE"};
        QTest::newRow("update --help")
            << "brindle-db" << QStringList{"update", "--help"}
            << QStringList{"usage: brindle-db update CARD_FOLDER [--drive LETTER] [--add PATH]... [--playlist NAME] "
                           "[--ini FILE]"};
        QTest::newRow("brindle-aacd --help")
            << "brindle-aacd" << QStringList{"--help"}
            << QStringList{"usage: brindle-aacd -i FILE", "       brindle-aacd -o WAV FILE"};
        QTest::newRow("brindle-aacd --version")
            << "brindle-aacd" << QStringList{"--version"} << QStringList{"brindle-aacd " + version};
        QTest::newRow("brindle-aacp --help")
            << "brindle-aacp" << QStringList{"--help"}
            << QStringList{"  -cbr KBPS         a constant bit rate from 8 to 576 kbit/s (default 128)."};
        // -h after -cbr 64 must still answer with help instead of being taken as part of the
        // options.
        QTest::newRow("brindle-aacp, --help among options") << "brindle-aacp" << QStringList{"-cbr", "64", "-h"}
                                                            << QStringList{"       brindle-aacp --help | --version"};
        QTest::newRow("brindle-aacp --version")
            << "brindle-aacp" << QStringList{"--version"} << QStringList{"brindle-aacp " + version};
    }

    void everyProgramAndCommandAnswers()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        // Each row runs its program once; no row depends on another's output.
        const Answer answer = RunTool(program, arguments);
        QCOMPARE(answer.exitCode, 0);
        QCOMPARE(answer.err, QString());
        // With a trailing newline, split yields one last empty element. For example "a\nb\n" gives
        // {"a","b",""}; that element harms no contains() check.
        QVERIFY2(answer.out.endsWith(u'\n'), qPrintable(answer.out));
        const QStringList printed = answer.out.split(u'\n');
        // contains() on the split list compares whole lines, so a substring of a line does not
        // pass.
        for (const QString &line : lines)
            QVERIFY2(printed.contains(line), qPrintable(line + QStringLiteral("\n--- not in ---\n") + answer.out));
    }

    // The encoder's help words are options only where an option may stand: a tag value that reads
    // like one is a tag, as the converter may hand it over.
    void aacpTagThatReadsLikeHelpIsATag()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 1));
        const QString m4a = dir.filePath("tone.m4a");
        // "--help" stands as the value of -title and "--version" as the value of -artist, so both
        // must end up as tags, not as requests for help or a version.
        const Answer encoded =
            RunTool("brindle-aacp", {"-cbr", "64", "-title", "--help", "-artist", "--version", wav, m4a});
        QCOMPARE(encoded.exitCode, 0);
        // Empty standard output shows that neither help nor version text was printed while
        // encoding.
        QCOMPARE(encoded.out, QString());
        const Answer info = RunTool("brindle-aacd", {"-i", m4a});
        // The decoder's -i report must list the artist line directly before the title line, with
        // the values exactly as given.
        QVERIFY2(info.out.contains("artist: --version\ntitle: --help\n"), qPrintable(info.out + info.err));
    }
};

BRINDLE_TEST(ToolHelpTest)
#include "ToolHelpTest.moc"
