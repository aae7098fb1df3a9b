/*
 * Checks, letter for letter, the command texts that the converter's templates fill, and runs
 * programs only in the last test, where none can start. LAME encode is covered for each bitrate
 * mode and each stereo mode, with tag quoting, along with the LAME decode and aacd decode and
 * information arguments. For aacp, the tests cover tags on and off, bitrate modes, mono, profile,
 * quality and the VBR name table with its fallback. The last tests check quoting of the aacp
 * program setting and how the command builders split a filled text into runner, program and
 * host-path arguments.
 */
#include "common/TestRegistry.h"

#include "converter/ConverterCommands.h"
#include "converter/EncoderTemplates.h"
#include "intake/AacdInfoCommand.h"
#include "platform/DriveTable.h"

#include <QTest>

namespace {

// Fixes every LAME setting except the bitrate mode, so the rows of the first test differ only in
// the bitrate text.
EncoderSettings Mp3Settings(EncoderSettings::Mp3BitrateMode mode)
{
    EncoderSettings settings;
    settings.mp3BitrateMode = mode;
    settings.mp3Bitrate = "128";
    settings.mp3MinBitrate = "64";
    settings.mp3MaxBitrate = "192";
    settings.mp3Mode = EncoderSettings::Mp3Mode::JointStereo;
    settings.mp3Quality = 2;
    return settings;
}

// The LAME text after <bitrate>, <qual> and <mode> for quality 2, joint stereo, row Band / Song / LP.
QString LameTail(const QString &infile)
{
    // The tag options are separated by two blanks, and the output path carries a doubled backslash
    // in the filled text, while the decode text has a single one.
    return " --disptime 3 --tt \"Song\"  --ta \"Band\"  --tl \"LP\" --add-id3v2 \"" + infile + "\" \"C:\\\\temp.mp3\"";
}

// Artist, title, album, as LameTail expects them after --ta, --tt and --tl.
const TrackTags kBandSongLp{"Band", "Song", "LP"};

} // namespace

class EncoderTemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    void lameEncodeIsFilledLetterForLetter_data()
    {
        using Mode = EncoderSettings::Mp3BitrateMode;
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("customSet");
        QTest::addColumn<QString>("bitrate");
        QTest::newRow("CBR") << int(Mode::Cbr) << false << " -b 128";
        QTest::newRow("VBR, options dialog") << int(Mode::Vbr) << false << " -v -b 64 -B 192";
        // With the custom set selected, the minimum bitrate is joined to its option as -b64, while
        // the options dialog gives -b 64.
        QTest::newRow("VBR, custom set") << int(Mode::Vbr) << true << " -v -b64 -B 192";
        QTest::newRow("ABR") << int(Mode::Abr) << false << " --abr 128";
    }

    void lameEncodeIsFilledLetterForLetter()
    {
        QFETCH(int, mode);
        QFETCH(bool, customSet);
        QFETCH(QString, bitrate);
        EncoderSettings settings = Mp3Settings(EncoderSettings::Mp3BitrateMode(mode));
        settings.customSetOfConvertSelected = customSet;
        const CommandLine line = FillLameEncode(settings, kBandSongLp, "D:\\Music\\x.mp3");
        // The filled text opens with a blank before the bitrate part and puts two blanks around -q
        // 2.
        QCOMPARE(line.text(), " " + bitrate + "  -q 2  -m j" + LameTail("D:\\Music\\x.mp3"));
    }

    void lameModesAndQuotes()
    {
        EncoderSettings settings = Mp3Settings(EncoderSettings::Mp3BitrateMode::Cbr);
        // The first Mp3Mode value adds no -m option at all; the next three give s, j and m, in the
        // enum's order.
        const QStringList modes = {"", " -m s", " -m j", " -m m"};
        for (int mode = 0; mode < modes.size(); ++mode) {
            settings.mp3Mode = EncoderSettings::Mp3Mode(mode);
            QCOMPARE(FillLameEncode(settings, kBandSongLp, "c:\\temp.wav").text(),
                     "  -b 128  -q 2 " + modes.at(mode) + LameTail("c:\\temp.wav"));
        }
        const CommandLine quoted = FillLameEncode(settings, {"A \"B\"", "He said \"hi\"", ""}, "x.mp3");
        // Double quotes inside tags become apostrophes, and an empty album still gives --tl with
        // an empty quoted text.
        QVERIFY(quoted.text().contains("--tt \"He said 'hi'\"  --ta \"A 'B'\"  --tl \"\" --add-id3v2"));
        // Reading the text back with CommandLine::Split shows that the empty album survives as an
        // empty argument rather than vanishing.
        const QStringList arguments = CommandLine::Split(quoted.text());
        QCOMPARE(arguments.at(arguments.indexOf("--tt") + 1), QString("He said 'hi'"));
        QCOMPARE(arguments.at(arguments.indexOf("--tl") + 1), QString());
    }

    void lameDecodeAndAacdTexts()
    {
        // LAME decode quotes both paths; aacd decode leaves its fixed C:\temp.wav output unquoted
        // and quotes only the input; the information call quotes a host path as given.
        QCOMPARE(FillLameDecode("D:\\x.mp3").text(), QString(" --decode --disptime 3 \"D:\\x.mp3\" \"C:\\temp.wav\""));
        QCOMPARE(AacdDecodeArgs("D:\\My Music\\a.m4a").text(), QString(" -o C:\\temp.wav \"D:\\My Music\\a.m4a\""));
        QCOMPARE(AacdInfoArgs("/home/ann/a b.m4a").text(), QString(" -i \"/home/ann/a b.m4a\""));
    }

    void aacpEncodeIsFilledLetterForLetter_data()
    {
        QTest::addColumn<bool>("writeTags");
        QTest::addColumn<int>("bitrateMode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("expected");
        const QString files = " \"C:\\temp.wav\" \"C:\\temp.m4a\"";
        QTest::newRow("CBR, LC, tags, empty album")
            << true << 0 << 0 << 0 << 0 << ""
            << "  -cbr 128  -quality high  -profile LC   -artist \"Band\"  -title \"Song\" " + files;
        // An album of blanks only is treated like an empty one: no -album option.
        QTest::newRow("album of blanks only")
            << true << 0 << 0 << 0 << 0 << "   "
            << "  -cbr 128  -quality high  -profile LC   -artist \"Band\"  -title \"Song\" " + files;
        // With tags off, neither artist nor title appears, although the album is set.
        QTest::newRow("tags off") << false << 0 << 0 << 0 << 0 << "LP"
                                  << "  -cbr 128  -quality high  -profile LC  " + files;
        // Index 1 of each setting gives VBR, mono mix, HE and fast; the VBR name comes from
        // aacVbrQuality 4, which is "normal" in the name table.
        QTest::newRow("VBR normal, mono, HE, fast")
            << true << 1 << 1 << 1 << 1 << "LP"
            << "  -vbrnormal  -quality fast  -profile HE  -mono mix  -artist \"Band\"  -title \"Song\"  -album \"LP\"" +
                   files;
    }

    void aacpEncodeIsFilledLetterForLetter()
    {
        QFETCH(bool, writeTags);
        QFETCH(int, bitrateMode);
        QFETCH(int, mode);
        QFETCH(int, profile);
        QFETCH(int, quality);
        QFETCH(QString, album);
        QFETCH(QString, expected);
        EncoderSettings settings;
        settings.aacWriteTags = writeTags;
        settings.aacBitrateMode = EncoderSettings::AacBitrateMode(bitrateMode);
        settings.aacBitrate = "128";
        settings.aacVbrQuality = 4;
        settings.aacMode = EncoderSettings::AacMode(mode);
        settings.aacProfile = EncoderSettings::AacProfile(profile);
        settings.aacQuality = quality;
        QCOMPARE(FillAacpEncode(settings, {"Band", "Song", album}).text(), expected);
    }

    void aacVbrNames()
    {
        EncoderSettings settings;
        settings.aacBitrateMode = EncoderSettings::AacBitrateMode::Vbr;
        const QStringList names = {"tape",   "radio",   "internet",   "streaming",
                                   "normal", "extreme", "audiophile", "transcoding"};
        for (int i = 0; i < names.size(); ++i) {
            settings.aacVbrQuality = i;
            // Quality i picks the i-th name, so quality 0 gives -vbrtape and 7 gives
            // -vbrtranscoding.
            QVERIFY(FillAacpEncode(settings, {}).text().startsWith("  -vbr" + names.at(i) + " "));
        }
        settings.aacVbrQuality = 42; // a damaged settings file
        // Any quality outside the table falls back to -vbrnormal.
        QVERIFY(FillAacpEncode(settings, {}).text().startsWith("  -vbrnormal "));
    }

    void aacpCommandLineQuotesTheSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("start");
        // The program setting is quoted exactly once: an already quoted path is not quoted again,
        // a lone opening quote gets its closing one, and an empty setting leaves only the blank
        // before the arguments.
        QTest::newRow("plain path") << "C:\\Tools\\aacp.exe"
                                    << "\"C:\\Tools\\aacp.exe\" ";
        QTest::newRow("already quoted") << "\"C:\\Tools\\aacp.exe\""
                                        << "\"C:\\Tools\\aacp.exe\" ";
        QTest::newRow("quote at the start only") << "\"/opt/aacp"
                                                 << "\"/opt/aacp\" ";
        QTest::newRow("empty") << ""
                               << " ";
    }

    void aacpCommandLineQuotesTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, start);
        QCOMPARE(AacpCommandLine(setting, " -cbr 128"), start + " -cbr 128");
    }

    void runnersAndExecutables()
    {
        // LameCommand strips the quotes from the program, splits the filled text into arguments,
        // and turns C:\temp.wav into a host path through the drive table.
        const EncoderCommand lame = LameCommand("\"/usr/bin/lame\"", FillLameDecode("/music/x.mp3"));
        QCOMPARE(lame.runner, EncoderCommand::Runner::Lame);
        QCOMPARE(lame.program, QString("/usr/bin/lame"));
        QCOMPARE(lame.arguments.mid(0, 4), QStringList({"--decode", "--disptime", "3", "/music/x.mp3"}));
        QCOMPARE(lame.arguments.at(4), HostPath("C:\\temp.wav"));

        // The test expects the Aacp runner for aacd decode but the Aacd runner for the information
        // call.
        QCOMPARE(AacdDecodeCommand("aacd", "/m/a.m4a").runner, EncoderCommand::Runner::Aacp);
        const EncoderCommand info = AacdInfoCommand("\"brindle-aacd\"", "/m/a.m4a");
        QCOMPARE(info.runner, EncoderCommand::Runner::Aacd);
        QCOMPARE(info.program, QString("brindle-aacd"));
        QCOMPARE(info.arguments, QStringList({"-i", "/m/a.m4a"}));

        EncoderSettings settings;
        const EncoderCommand aacp = AacpCommand("/opt/my aacp", FillAacpEncode(settings, {"E: Band", "", ""}));
        QCOMPARE(aacp.runner, EncoderCommand::Runner::Aacp);
        QCOMPARE(aacp.program, QString("/opt/my aacp"));
        // The display text keeps the quoted program and the filled text as shown, while the
        // arguments leave out the empty title and album and keep "E: Band" as one argument.
        QVERIFY(aacp.displayText.startsWith("\"/opt/my aacp\"   -cbr 128"));
        QCOMPARE(aacp.arguments, QStringList({"-cbr", "128", "-quality", "high", "-profile", "LC", "-artist", "E: Band",
                                              HostPath("C:\\temp.wav"), HostPath("C:\\temp.m4a")}));

        const auto missing = RunEncoder(AacpCommand("", FillAacpEncode(settings, {})), {});
        // A program that cannot be found gives FailedToStart with an error text, both for an empty
        // setting and for a missing path.
        QCOMPARE(missing.status, ConsoleProcess::Status::FailedToStart);
        QVERIFY(!missing.errorText.isEmpty());
        QCOMPARE(RunEncoder(LameCommand("/no/such/lame", {}), {}).status, ConsoleProcess::Status::FailedToStart);
    }
};

BRINDLE_TEST(EncoderTemplatesTest)
#include "EncoderTemplatesTest.moc"
