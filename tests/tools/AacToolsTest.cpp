/*
 * Runs the brindle-aacp encoder and the brindle-aacd decoder as separate programs on a two-second
 * tone written once in initTestCase, and checks their exit codes, output lines and standard error.
 * Every call goes through Run, which hands the tool to ConsoleProcess and, when asked, swaps this
 * process's PATH around the call so the child sees a chosen set of helper programs. Encodes are
 * read back through the decoder's -i information mode (a time line, then one line per tag) and its
 * -o decode mode, whose WAV must exceed 100000 bytes. Failure cases also check that no file is
 * left behind.
 */
#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include "platform/ConsoleProcess.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only the PATH entry of `environment` is used; any other variable in it is ignored, and the
// default empty environment changes nothing.
ConsoleProcess::Result Run(const QString &tool, const QStringList &arguments,
                           const QProcessEnvironment &environment = {})
{
    // The environment only changes for the fallback test; ConsoleProcess takes this process's own.
    QByteArray savedPath;
    const bool changePath = environment.contains("PATH");
    if (changePath) {
        savedPath = qgetenv("PATH");
        qputenv("PATH", environment.value("PATH").toUtf8());
    }
    ConsoleProcess::Options options;
    options.timeLimit = std::chrono::seconds(120);
    const auto result = ConsoleProcess::Run(AudioFixture::Tool(tool), arguments, options);
    // The saved PATH is put back whatever the tool's result, so later tests run with this
    // process's own PATH again.
    if (changePath)
        qputenv("PATH", savedPath);
    return result;
}

// The files in `folder` (hidden ones too), to see that nothing partial is left behind.
QStringList Entries(const QString &folder)
{
    // Sorted by name so that two listings of the same folder compare equal; folders are left out,
    // so only files at the top level count.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class AacToolsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // The tone every test encodes, written once into dir_ by initTestCase.
    QString wav_;

private slots:
    void initTestCase()
    {
        wav_ = dir_.filePath("tone.wav");
        // The 2 is the tone's length, which encodeThenReadTagsAndTime sees as a time of 2.xxx
        // seconds.
        QVERIFY(AudioFixture::WriteWav(wav_, 2));
    }

    void encodeThenReadTagsAndTime()
    {
        // A Cyrillic name with spaces, to see that the encoder accepts such an output path.
        const QString m4a = dir_.filePath("Группа - песня.m4a");
        // The tag texts hold Cyrillic, double quotes, a Greek letter and a leading blank, each of
        // which must come back unchanged.
        const auto encoded = Run("brindle-aacp", {"-cbr", "96", "-quality", "fast", "-profile", "LC", "-artist",
                                                  "Группа \"Ω\"", "-title", " lead blank", "-album", "LP", wav_, m4a});
        QVERIFY2(encoded.ok(), encoded.standardError.constData());
        // A good LC encode is silent on standard error, unlike the HE row below, which warns.
        QVERIFY(encoded.standardError.isEmpty());

        const auto info = Run("brindle-aacd", {"-i", m4a});
        QVERIFY2(info.ok(), info.standardError.constData());
        const QStringList lines = ConsoleProcess::Lines(info.standardOutput);
        // Exactly four lines: the time, then one per tag given, in the order artist, title, album.
        QCOMPARE(lines.size(), 4);
        // Only the whole seconds are fixed; the milliseconds faad reports are not.
        QVERIFY(QRegularExpression("^2\\.\\d{3} secs$").match(lines.at(0)).hasMatch());
        QCOMPARE(lines.at(1), QString("artist: Группа \"Ω\""));
        // Two blanks: the one after "title:" and the title's own leading blank, which is kept.
        QCOMPARE(lines.at(2), QString("title:  lead blank"));
        QCOMPARE(lines.at(3), QString("album: LP"));
    }

    void qualitiesModesAndProfiles_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("warns");
        QTest::newRow("VBR normal") << QStringList{"-vbrnormal"} << false;
        QTest::newRow("VBR tape, mono") << QStringList{"-vbrtape", "-mono", "mix"} << false;
        // HE is accepted but not made: the encode still succeeds, and only a warning on standard
        // error says so.
        QTest::newRow("HE falls back to LC") << QStringList{"-cbr", "64", "-profile", "HE"} << true;
    }

    void qualitiesModesAndProfiles()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, warns);
        // Every row writes the same q.m4a and q.wav, each row's run overwriting the files of the
        // one before.
        const QString m4a = dir_.filePath("q.m4a");
        const auto encoded = Run("brindle-aacp", options + QStringList{wav_, m4a});
        QVERIFY2(encoded.ok(), encoded.standardError.constData());
        QCOMPARE(encoded.standardError.contains("warning"), warns);

        // faad, the real decoder, plays what we wrote.
        const QString wav = dir_.filePath("q.wav");
        const auto decoded = Run("brindle-aacd", {"-o", wav, m4a});
        QVERIFY2(decoded.ok(), decoded.standardError.constData());
        // More than 100000 bytes shows that audio, not only a WAV header, came out of the
        // two-second tone.
        QVERIFY(QFileInfo(wav).size() > 100000);
        const auto info = Run("brindle-aacd", {"-i", m4a});
        QCOMPARE(ConsoleProcess::Lines(info.standardOutput).size(), 1); // no tags given, none printed
    }

    void badInputFailsCleanly_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Exit code 1 marks bad input files and 2 a bad command line; the capitalised words are
        // placeholders that badInputFailsCleanly swaps for real paths.
        QTest::newRow("info, not AAC") << "brindle-aacd" << QStringList{"-i", "NOTAAC"} << 1;
        QTest::newRow("info, missing") << "brindle-aacd" << QStringList{"-i", "missing.m4a"} << 1;
        QTest::newRow("decode, not AAC") << "brindle-aacd" << QStringList{"-o", "OUT", "NOTAAC"} << 1;
        // The output becomes work/no/dir/out.wav, whose folders do not exist, while the input is a
        // valid m4a.
        QTest::newRow("decode, no such folder") << "brindle-aacd" << QStringList{"-o", "no/dir/out.wav", "GOOD"} << 1;
        QTest::newRow("decoder usage") << "brindle-aacd" << QStringList{"-x"} << 2;
        QTest::newRow("encode, not WAV") << "brindle-aacp" << QStringList{"-cbr", "128", "NOTAAC", "OUT"} << 1;
        QTest::newRow("encode, bad bit rate") << "brindle-aacp" << QStringList{"-cbr", "fast", "WAV", "OUT"} << 2;
        QTest::newRow("encode, unknown quality") << "brindle-aacp" << QStringList{"-vbrloud", "WAV", "OUT"} << 2;
        // Only one file is given, but the encoder wants both a WAV and an output.
        QTest::newRow("encode, one file") << "brindle-aacp" << QStringList{"-cbr", "128", "WAV"} << 2;
    }

    void badInputFailsCleanly()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // A folder of its own per row, so the before and after listings see only this row's files.
        QTemporaryDir work;
        QFile junk(work.filePath("junk.m4a"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4000 bytes of 'x' under an .m4a name: a file that exists but holds no AAC.
        junk.write(QByteArray(4000, 'x'));
        junk.close();
        QVERIFY(AudioFixture::MakeM4a(wav_, work.filePath("good.m4a"), {"-cbr", "64"}));
        // Taken after both inputs exist, so any file a tool leaves, finished or partial, shows up
        // in the later listing.
        const QStringList before = Entries(work.path());
        const QString out = work.filePath("out.wav");
        // NOTAAC becomes the junk file, GOOD the good m4a, WAV the tone and OUT a not yet existing
        // out.wav; any other argument with a dot, such as missing.m4a or no/dir/out.wav, is placed
        // under the work folder, while options such as -x or 128 hold no dot and pass unchanged.
        for (QString &argument : arguments) {
            if (argument == "NOTAAC")
                argument = junk.fileName();
            else if (argument == "GOOD")
                argument = work.filePath("good.m4a");
            else if (argument == "WAV")
                argument = wav_;
            else if (argument == "OUT")
                argument = out;
            else if (argument.contains('.'))
                argument = work.filePath(argument);
        }
        const auto result = Run(tool, arguments);
        QCOMPARE(result.exitCode, exitCode);
        const QStringList errorLines = ConsoleProcess::Lines(result.standardError);
        // Exactly one error line, and it starts with the tool's name and a colon.
        QCOMPARE(errorLines.size(), 1);
        QVERIFY(errorLines.first().startsWith(tool + ": "));
        QVERIFY(result.standardOutput.isEmpty());
        QCOMPARE(Entries(work.path()), before); // no output, no partial file
    }

    // ffprobe reads any audio: the information mode takes only AAC and names what else a ".m4a"
    // file holds; the decode mode still decodes what it can.
    void informationOnlyForAac_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("WAV named .m4a") << "wav"
                                        << "pcm_s16le";
        QTest::newRow("MP3 named .m4a") << "mp3"
                                        << "mp3";
    }

    void informationOnlyForAac()
    {
        QFETCH(QString, kind);
        QFETCH(QString, named);
        const QString m4a = dir_.filePath(kind + "-content.m4a");
        // QFile::copy refuses an existing target, so any earlier file is removed first.
        QFile::remove(m4a);
        if (kind == "wav")
            QVERIFY(QFile::copy(wav_, m4a));
        else
            QVERIFY(AudioFixture::MakeMp3(wav_, m4a, {"-b", "128"}));

        const auto info = Run("brindle-aacd", {"-i", m4a});
        QCOMPARE(info.exitCode, 1);
        QVERIFY(info.standardOutput.isEmpty());
        const QString error = QString::fromUtf8(info.standardError);
        // The error must name the file, the codec ffprobe found there (pcm_s16le or mp3) and that
        // it is not AAC.
        QVERIFY2(error.contains(m4a) && error.contains(named) && error.contains("not AAC"), qPrintable(error));

        const QString wav = dir_.filePath(kind + "-content.wav");
        // Although -i refused the file, -o still decodes it to a WAV of real length.
        const auto decoded = Run("brindle-aacd", {"-o", wav, m4a});
        QVERIFY2(decoded.ok(), decoded.standardError.constData());
        QVERIFY(QFileInfo(wav).size() > 100000);
    }

    // Where faad is not installed, ffprobe and ffmpeg do the work.
    void worksWithoutFaad()
    {
        QTemporaryDir bin;
        // Only these two programs are linked into a folder that becomes the whole PATH, so faad
        // cannot be found; a program findExecutable cannot locate gives an empty target, and the
        // failed link fails the test.
        for (const char *program : {"ffmpeg", "ffprobe"})
            QVERIFY(QFile::link(QStandardPaths::findExecutable(program), bin.filePath(program)));
        QProcessEnvironment environment;
        environment.insert("PATH", bin.path());

        const QString m4a = dir_.filePath("nofaad.m4a");
        QVERIFY(AudioFixture::MakeM4a(wav_, m4a, {"-cbr", "96", "-album", "Альбом"}));
        const auto info = Run("brindle-aacd", {"-i", m4a}, environment);
        QVERIFY2(info.ok(), info.standardError.constData());
        const QStringList lines = ConsoleProcess::Lines(info.standardOutput);
        // value() gives an empty string when output is short, so a missing line fails the
        // comparison instead of breaking the list access.
        QCOMPARE(lines.value(0), QString("2.000 secs")); // ffprobe's exact time; faad counts the encoder's delay
        QCOMPARE(lines.value(1), QString("album: Альбом"));

        const QString wav = dir_.filePath("nofaad.wav");
        QVERIFY(Run("brindle-aacd", {"-o", wav, m4a}, environment).ok());
        QVERIFY(QFileInfo(wav).size() > 100000);

        QProcessEnvironment nothing;
        // This folder is never created, so the PATH finds neither faad nor ffprobe.
        nothing.insert("PATH", dir_.filePath("empty"));
        const auto none = Run("brindle-aacd", {"-i", m4a}, nothing);
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.standardError.contains("neither faad nor ffprobe is installed"), none.standardError.constData());
    }
};

BRINDLE_TEST(AacToolsTest)
#include "AacToolsTest.moc"
