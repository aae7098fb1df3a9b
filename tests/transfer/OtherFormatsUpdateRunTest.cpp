// An update run with files the phone does not play (FLAC, WAV, Opus, made with ffmpeg at test
// time): they are converted whatever AutoEncode says, counted by the space check as conversions,
// need ffmpeg before the run starts, and the window hears how many are left and for how long.

#include "UpdateRunFixture.h"

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "converter/ConverterCommands.h"
#include "transfer/RequiredBytes.h"
#include "transfer/RunEstimate.h"
#include "transfer/UpdateCheck.h"
#include "transfer/UpdatePlan.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

class OtherFormatsUpdateRunTest : public QObject
{
    Q_OBJECT

    // A source of `seconds` in the PC folder made by ffmpeg with `options`; its host path.
    static QString Make(UpdateRunFixture &f, const QString &name, double seconds, const QStringList &options,
                        int channels = 2, int sampleRate = 44100)
    {
        const QString path = f.files.pc.filePath(name);
        QString error;
        if (!AudioFixture::MakeWithFfmpeg(path, seconds, options, channels, sampleRate, &error))
            qWarning("%s", qPrintable(error));
        return path;
    }

private slots:
    // AutoEncode off and a 900 kbit/s FLAC below no limit: the FLAC (5.1, 96 kHz) and a WAV named
    // ".mp3" are converted to MP3 files on the card, the MP3 is copied; the sources stay as they
    // were, and the run said how many conversions were left.
    void filesThePhoneDoesNotPlayAreAlwaysConverted()
    {
        UpdateRunFixture f;
        QVERIFY(f.files.valid());
        const QString flac = Make(f, "a.flac", 3, {"-c:a", "flac"}, 6, 96000);
        const QString wav = Make(f, "b.mp3", 2, {"-c:a", "pcm_s16le", "-f", "wav"});
        const QString mp3 = f.files.makeMp3("c.mp3", 128, 1.0);
        const QByteArray flacBytes = FileFixture::ReadAll(flac);
        f.addRow(flac, "900", "Ann", "Surround", "0:03");
        f.addRow(wav, "1411", "Ann", "Named Wrong", "0:02");
        f.addRow(mp3, "128", "Ann", "Plain", "0:01");
        UploadSettings s = f.settings();
        s.autoEncode = false;
        s.rename = true;
        s.texts.renameTemplate = "<artist> - <title><ext>";

        const UpdatePlan plan = UpdatePlan::Of(f.store, s, [](QChar) { return qint64(1) << 40; });
        QCOMPARE(plan.files.size(), size_t(3));
        QCOMPARE(int(plan.files.at(0).action), int(UpdatePlan::File::Action::Convert));
        QCOMPARE(plan.files.at(0).reason, QString("the phone does not play FLAC Audio"));
        QCOMPARE(plan.files.at(0).cardPath, QString("E:\\mobile\\audio\\Ann - Surround.mp3"));
        QCOMPARE(plan.files.at(1).reason, QString("the phone does not play WAV Audio"));
        QCOMPARE(int(plan.files.at(2).action), int(UpdatePlan::File::Action::Copy));
        // Counted as conversions at MaxBitrate, not by the sources' sizes.
        QCOMPARE(plan.files.at(0).bytes, qint64(128 / 8 * 3 * 1024));

        const std::optional<WorkerOutcome> outcome = f.runToEnd(s);
        QVERIFY(outcome && outcome->done());
        QCOMPARE(f.fileName(0), QString("E:\\mobile\\audio\\Ann - Surround.mp3"));
        QCOMPARE(f.fileName(1), QString("E:\\mobile\\audio\\Ann - Named Wrong.mp3"));
        QCOMPARE(f.fileName(2), QString("E:\\mobile\\audio\\Ann - Plain.mp3"));
        QCOMPARE(f.store.TrackListHolder().value(TrackColumn::BitRate, 0), QString("128"));
        QCOMPARE(FileFixture::ReadAll(f.files.uploaded("Ann - Surround.mp3")).left(3), QByteArray("ID3"));
        QCOMPARE(FileFixture::ReadAll(flac), flacBytes);
        QVERIFY(f.files.workLeftovers().isEmpty());
        QVERIFY(f.ui.log.contains("Decoding file: a.flac"));
        QCOMPARE(f.ui.runProgressTexts.first(), QString("2 files left"));
        QVERIFY2(!f.ui.runProgressTexts.filter(QRegularExpression("^1 file left, about \\d+ (s|min) to go$")).isEmpty(),
                 qPrintable(f.ui.runProgressTexts.join('|')));
        QCOMPARE(f.ui.runProgressTexts.last(), QString());
    }

    // The check before the run names ffmpeg when a file needs it and it cannot be found.
    void ffmpegIsNeededOnlyForFilesThePhoneDoesNotPlay()
    {
        UpdateRunFixture f;
        const QString flac = Make(f, "a.flac", 1, {"-c:a", "flac"});
        const QString mp3 = f.files.makeMp3("c.mp3", 128, 1.0);
        f.addRow(mp3, "128");
        UploadSettings s = f.settings();
        s.programs.ffmpeg = f.files.pc.filePath("no-ffmpeg");
        QCOMPARE(UpdateCheck::Faults(f.store, s), QStringList());
        f.addRow(flac, "900");
        QCOMPARE(UpdateCheck::Faults(f.store, s),
                 QStringList{"The program \"" + s.programs.ffmpeg +
                             "\", which decodes the files the phone does not play (FLAC, Ogg, Opus, WAV, AIFF, Apple "
                             "Lossless, WMA), cannot be found; converting a.flac needs it. Install ffmpeg."});
        // A 900 kbit/s FLAC of 1 s counts 128 / 8 * 1 * 1024 bytes even with AutoEncode off.
        const RequiredSpace space = RequiredBytes(f.store.TrackListHolder(), u'E', false, "128");
        QCOMPARE(space.bytes, QFileInfo(mp3).size() + 128 / 8 * 1024);
    }

    // The decode step: stereo, and 44.1 kHz unless the source is at 48 kHz.
    void theDecoderMakesStereoAtTheRightRate()
    {
        const EncoderCommand command = FfmpegDecodeCommand("ffmpeg", "/music/a:b.flac", 48000);
        QCOMPARE(command.runner, EncoderCommand::Runner::Aacp);
        QVERIFY(command.arguments.contains("file:/music/a:b.flac"));
        const qsizetype channels = command.arguments.indexOf("-ac");
        QCOMPARE(command.arguments.value(channels + 1), QString("2"));
        const qsizetype rate = command.arguments.indexOf("-ar");
        QCOMPARE(command.arguments.value(rate + 1), QString("48000"));
    }

    void durationTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(40) << "40 s";
        QTest::newRow("a minute, rounded up") << qint64(61) << "2 min";
        QTest::newRow("an hour and more") << qint64(3900) << "1 h 05 min";
    }
    void durationTexts()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(RunEstimate::DurationText(seconds), text);
    }
};

BRINDLE_TEST(OtherFormatsUpdateRunTest)
#include "OtherFormatsUpdateRunTest.moc"
