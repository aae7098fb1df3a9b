/*
 * Runs the real lame, brindle-aacp and brindle-aacd programs through RunEncoder on command texts
 * filled by the converter's templates, then reads back what they wrote with TagLib or by its
 * bytes. Before each test, drive C maps to one temporary folder as a fixed drive and drive E to
 * another that stands for the card, so the templates' C:\temp.wav, C:\temp.mp3 and C:\temp.m4a
 * land in the work folder. Cleanup removes both mappings after each test.
 */
#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include "converter/ConverterCommands.h"
#include "converter/EncoderTemplates.h"
#include "intake/AacdInfoCommand.h"
#include "platform/DriveTable.h"
#include "platform/EncoderCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

// Goes by way of a wide string so that the Cyrillic title compares equal as a QString.
QString Text(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString());
}

// Every run here gets a two-minute limit, so a hung encoder fails its test instead of stalling the
// whole run.
ConsoleProcess::Options Limited()
{
    ConsoleProcess::Options options;
    options.timeLimit = std::chrono::seconds(120);
    return options;
}

} // namespace

// The encoder programs run with the argument texts exactly as filled, work files on drive C.
class EncoderRunTest : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    QTemporaryDir card_;

private slots:
    void init()
    {
        DriveTable::Instance().setDrive('C', work_.path(), DriveType::Fixed);
        DriveTable::Instance().setDrive('E', card_.path());
    }

    void cleanup()
    {
        DriveTable::Instance().removeDrive('C');
        DriveTable::Instance().removeDrive('E');
    }

    // Tags that would break a naive command line reach lame's ID3v2 tag exactly.
    void lameWritesEveryTagExactly()
    {
        QVERIFY(AudioFixture::WriteWav(work_.filePath("temp.wav"), 1.5));
        EncoderSettings settings;
        // The order is artist, title, album; a drive-like prefix, double quotes, a trailing
        // backslash, leading blanks, angle brackets and a shell variable each could split or
        // change a command line built by plain joining.
        const TrackTags tags{"E: The \"Band\"", "Песня \\", "  <title> & $HOME"};
        const EncoderCommand command = LameCommand("lame", FillLameEncode(settings, tags, kWorkWav));
        const ConsoleProcess::Result result = RunEncoder(command, Limited());
        QVERIFY2(result.ok(), qPrintable(result.errorText));

        const QString mp3 = work_.filePath("temp.mp3");
        QVERIFY(QFile::exists(mp3));
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData());
        QVERIFY(file.hasID3v2Tag());
        // The double quotes in the artist come back as apostrophes, so the filled text needs no
        // escaped quotes.
        QCOMPARE(Text(file.ID3v2Tag()->artist()), QString("E: The 'Band'"));
        QCOMPARE(Text(file.ID3v2Tag()->title()), QString("Песня \\"));
        QCOMPARE(Text(file.ID3v2Tag()->album()), QString("  <title> & $HOME"));
        // The source wav is 1.5 s long, so the MP3 must play at least 1500 ms.
        QVERIFY(file.audioProperties()->lengthInMilliseconds() >= 1500);
    }

    // The AAC round trip: our encoder from c:\temp.wav, our decoder's information and decode.
    void aacProgramsRunFromTheirSettings()
    {
        QVERIFY(AudioFixture::WriteWav(work_.filePath("temp.wav"), 2));
        EncoderSettings settings;
        settings.aacBitrate = "96";
        const QString aacp = AudioFixture::Tool("brindle-aacp");
        const ConsoleProcess::Result encoded =
            RunEncoder(AacpCommand(aacp, FillAacpEncode(settings, {"Группа", "Song \"1\"", ""})), Limited());
        QVERIFY2(encoded.ok(), qPrintable(encoded.errorText));
        // Moving the file onto the card under a name with a blank checks that the aacd commands
        // quote E:\a b.m4a.
        QVERIFY(QFile::rename(work_.filePath("temp.m4a"), card_.filePath("a b.m4a")));

        const QString aacd = AudioFixture::Tool("brindle-aacd");
        const ConsoleProcess::Result info = RunEncoder(AacdInfoCommand(aacd, "E:\\a b.m4a"), Limited());
        QVERIFY2(info.ok(), qPrintable(info.errorText));
        const QStringList lines = ConsoleProcess::Lines(info.standardOutput);
        QVERIFY(lines.value(0).endsWith(" secs"));
        QVERIFY(lines.contains("artist: Группа"));
        QVERIFY(lines.contains("title: Song '1'"));
        // The album was empty, so no album line may appear in the information at all.
        QVERIFY(!lines.join('\n').contains("album:"));

        // The work wav is removed first, so the one found afterwards can only be the decoder's
        // output.
        QFile::remove(work_.filePath("temp.wav"));
        const ConsoleProcess::Result decoded = RunEncoder(AacdDecodeCommand(aacd, "E:\\a b.m4a"), Limited());
        QVERIFY2(decoded.ok(), qPrintable(decoded.errorText));
        QFile wav(work_.filePath("temp.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.read(4), QByteArray("RIFF"));
        // More than 300000 bytes rules out a file holding only a header.
        QVERIFY(wav.size() > 300000);
    }

    void lameDecodesToTheWorkWav()
    {
        QVERIFY(AudioFixture::WriteWav(work_.filePath("in.wav"), 1));
        QVERIFY(AudioFixture::MakeMp3(work_.filePath("in.wav"), card_.filePath("x.mp3"), {"-b", "128"}));
        // The decode template writes to C:\temp.wav, so the result is looked for in the work
        // folder.
        const ConsoleProcess::Result result = RunEncoder(LameCommand("lame", FillLameDecode("E:\\x.mp3")), Limited());
        QVERIFY2(result.ok(), qPrintable(result.errorText));
        QVERIFY(QFile(work_.filePath("temp.wav")).size() > 100000);
    }
};

BRINDLE_TEST(EncoderRunTest)
#include "EncoderRunTest.moc"
