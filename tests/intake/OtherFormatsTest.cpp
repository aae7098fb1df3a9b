// Files in formats the phone does not play (FLAC, Ogg Vorbis, Opus, WAV, AIFF, Apple Lossless,
// WMA), made with ffmpeg at test time: read in the process by what they hold, whatever their
// names say; mislabelled, damaged and protected files; and the switch that turns them off.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "intake/AudioFormat.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Made
{
    QString name;      // file name in the library folder
    QStringList codec; // ffmpeg options that choose the format
    QString artist;
    QString title;
    QString album;
};

// Tags in Latin, Cyrillic and CJK letters, one set per format in turn.
const QList<Made> kLibrary = {
    {"a.flac", {"-c:a", "flac"}, "Ann Band", "First Song", "Latin Album"},
    {"b.ogg", {"-c:a", "libvorbis"}, "Группа Кино", "Звезда по имени Солнце", "Звезда"},
    {"c.opus", {"-c:a", "libopus", "-b:a", "96k"}, "坂本龍一", "戦場のメリークリスマス", "映画音楽"},
    {"d.wav", {"-c:a", "pcm_s16le"}, "Ann Band", "Recorded Take", "Latin Album"},
    {"e.aiff", {"-c:a", "pcm_s16be", "-write_id3v2", "1"}, "Группа Кино", "Кукушка", "Чёрный альбом"},
    {"f.m4a", {"-c:a", "alac"}, "坂本龍一", "戦場", "映画音楽"},
    {"g.wma", {"-c:a", "wmav2", "-b:a", "128k"}, "Ann Band", "Windows Song", "Latin Album"},
};

QStringList TagOptions(const Made &made)
{
    return {"-metadata", "artist=" + made.artist, "-metadata", "title=" + made.title,
            "-metadata", "album=" + made.album};
}

int Seconds(const QString &time)
{
    return TimeToSeconds(time);
}

} // namespace

class OtherFormatsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString library_;
    QString mp3_;
    IntakeSettings settings_;

    // One row of the tracklist by file name.
    static int RowOf(const TrackStore &store, const QString &path)
    {
        return int(store.TrackListHolder().column(TrackColumn::FileName).indexOf(path));
    }

private slots:
    void initTestCase()
    {
        library_ = dir_.filePath("Library");
        QVERIFY(QDir().mkpath(library_));
        for (const Made &made : kLibrary) {
            QString error;
            QVERIFY2(AudioFixture::MakeWithFfmpeg(library_ + "/" + made.name, 3, made.codec + TagOptions(made), 2,
                                                  44100, &error),
                     qPrintable(made.name + ": " + error));
        }
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 2));
        mp3_ = library_ + "/h.mp3";
        QVERIFY(AudioFixture::MakeMp3(wav, mp3_, {"-b", "128", "--ta", "Mp3 Band", "--tt", "Mp3 Song", "--tl", "LP"}));

        // Beside the library: an MP3 file without tags, whose first byte is a frame's, and a FLAC
        // file behind an ID3v2 tag, whose tag must not make it pass for MP3.
        QVERIFY(QDir().mkpath(dir_.filePath("Extra")));
        QVERIFY(AudioFixture::MakeMp3(wav, dir_.filePath("Extra/plain.mp3"), {"-b", "128"}));
        const QByteArray id3 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, '\0');
        FileFixture::WriteAll(dir_.filePath("Extra/tagged.flac"), id3 + FileFixture::ReadAll(library_ + "/a.flac"));
    }

    // Every format is collected from a folder and read with its tags, play time and the file's
    // average bit rate; the phone's formats keep their readers.
    void aFolderOfEveryFormatIsAddedWithItsTags()
    {
        QStringList found;
        CollectMusicFiles(library_, found, nullptr, true);
        QCOMPARE(found.size(), kLibrary.size() + 1);
        QStringList phoneOnly;
        CollectMusicFiles(library_, phoneOnly);
        phoneOnly.sort();
        QCOMPARE(phoneOnly, QStringList({library_ + "/f.m4a", mp3_}));

        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        const FileIntake::Result result = intake.AddFolderToTracklist(library_);
        QCOMPARE(result.skipped, QStringList());
        QCOMPARE(result.added, int(kLibrary.size()) + 1);
        const TrackTable &tracks = store.TrackListHolder();
        for (const Made &made : kLibrary) {
            const QString path = library_ + "/" + made.name;
            const int row = RowOf(store, path);
            QVERIFY2(row >= 0, qPrintable(made.name));
            QCOMPARE(tracks.value(TrackColumn::Artist, row), made.artist);
            QCOMPARE(tracks.value(TrackColumn::Title, row), made.title);
            QCOMPARE(tracks.value(TrackColumn::Album, row), made.album);
            QVERIFY2(std::abs(Seconds(tracks.value(TrackColumn::Time, row)) - 3) <= 1, qPrintable(made.name));
            QCOMPARE(tracks.value(TrackColumn::Size, row).toLongLong(), QFileInfo(path).size());
            // The whole file's average: its bytes over its play time, give or take its headers.
            const qint64 average = QFileInfo(path).size() * 8 / 3000;
            const qint64 bitRate = tracks.value(TrackColumn::BitRate, row).toLongLong();
            QVERIFY2(bitRate > average / 2 && bitRate < average * 2,
                     qPrintable(made.name + ": " + QString::number(bitRate) + " vs " + QString::number(average)));
        }
        // A WAV of CD quality says so.
        QCOMPARE(tracks.value(TrackColumn::BitRate, RowOf(store, library_ + "/d.wav")), QString("1411"));
        QCOMPARE(tracks.value(TrackColumn::Artist, RowOf(store, mp3_)), QString("Mp3 Band"));
    }

    void formatsAreToldByContent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("phonePlays");
        QTest::newRow("MP3") << "Library/h.mp3" << int(AudioFormat::Mp3) << true;
        QTest::newRow("MP3 without tags") << "Extra/plain.mp3" << int(AudioFormat::Mp3) << true;
        QTest::newRow("FLAC") << "Library/a.flac" << int(AudioFormat::Flac) << false;
        QTest::newRow("FLAC behind an ID3v2 tag") << "Extra/tagged.flac" << int(AudioFormat::Flac) << false;
        QTest::newRow("Ogg Vorbis") << "Library/b.ogg" << int(AudioFormat::OggVorbis) << false;
        QTest::newRow("Opus") << "Library/c.opus" << int(AudioFormat::Opus) << false;
        QTest::newRow("WAV") << "Library/d.wav" << int(AudioFormat::Wav) << false;
        QTest::newRow("AIFF") << "Library/e.aiff" << int(AudioFormat::Aiff) << false;
        QTest::newRow("Apple Lossless") << "Library/f.m4a" << int(AudioFormat::Alac) << false;
        QTest::newRow("WMA") << "Library/g.wma" << int(AudioFormat::Wma) << false;
    }
    void formatsAreToldByContent()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(bool, phonePlays);
        const QString path = dir_.filePath(file);
        const SniffedFormat found = SniffAudioFormat(path);
        QCOMPARE(int(found.format), format);
        QVERIFY(!found.protectedStream);
        QCOMPARE(PhonePlaysFile(path), phonePlays);
    }

    // Files whose names lie, damaged files and protected files: each is read by what it holds or
    // named in the warning, and the add goes on with the next file.
    void mislabelledDamagedAndProtectedFiles_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");   // of the row; empty when the file is not added
        QTest::addColumn<QString>("warning"); // the warning's line; %1 is the file's path
        QTest::addColumn<bool>("phonePlays"); // for an added file
        QTest::newRow("WAV named .m4a") << "wav"
                                        << "x.m4a"
                                        << "Recorded Take"
                                        << "" << false;
        QTest::newRow("MP3 named .ogg") << "mp3"
                                        << "x.ogg"
                                        << "Mp3 Song"
                                        << "" << false;
        QTest::newRow("FLAC named .mp3") << "flac"
                                         << "x.mp3"
                                         << "First Song"
                                         << "" << false;
        QTest::newRow("text named .flac")
            << "text"
            << "x.flac"
            << ""
            << "%1 holds no sound in a format Brindle reads (its name says FLAC Audio), so it was not added." << false;
        QTest::newRow("FLAC cut short") << "cut"
                                        << "x.flac"
                                        << "First Song"
                                        << "" << false;
        QTest::newRow("5.1 FLAC") << "surround"
                                  << "x.flac"
                                  << "Six Channels"
                                  << "" << false;
        QTest::newRow("96 kHz FLAC") << "96k"
                                     << "x.flac"
                                     << "High Rate"
                                     << "" << false;
        QTest::newRow("no tags: the file name") << "untagged"
                                                << "Band_X - Song_Y.flac"
                                                << "Song Y"
                                                << "" << false;
        QTest::newRow("protected MP4")
            << "protected"
            << "x.m4a"
            << ""
            << "%1 is protected against copying (DRM): the phone cannot play it and it cannot be converted, so it "
               "was not added."
            << false;
        QTest::newRow("empty .opus")
            << "empty"
            << "x.opus"
            << ""
            << "%1 holds no sound in a format Brindle reads (its name says Opus Audio), so it was not added." << false;
    }
    void mislabelledDamagedAndProtectedFiles()
    {
        QFETCH(QString, setup);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, warning);
        QFETCH(bool, phonePlays);
        QTemporaryDir disk;
        const QString path = disk.filePath(name);
        const auto copy = [&](const QString &from) { QVERIFY(QFile::copy(library_ + "/" + from, path)); };
        if (setup == "wav") {
            copy("d.wav");
        } else if (setup == "mp3") {
            copy("h.mp3");
        } else if (setup == "flac") {
            copy("a.flac");
        } else if (setup == "text") {
            FileFixture::WriteAll(path, "This is no music at all.\n");
        } else if (setup == "cut") {
            const QByteArray whole = FileFixture::ReadAll(library_ + "/a.flac");
            FileFixture::WriteAll(path, whole.left(whole.size() / 2));
        } else if (setup == "surround") {
            QVERIFY(AudioFixture::MakeWithFfmpeg(
                path, 2, {"-c:a", "flac", "-metadata", "artist=Surround", "-metadata", "title=Six Channels"}, 6));
        } else if (setup == "96k") {
            QVERIFY(AudioFixture::MakeWithFfmpeg(
                path, 2, {"-c:a", "flac", "-metadata", "artist=Hi", "-metadata", "title=High Rate"}, 2, 96000));
        } else if (setup == "untagged") {
            QVERIFY(AudioFixture::MakeWithFfmpeg(path, 2, {"-c:a", "flac", "-map_metadata", "-1"}));
        } else if (setup == "protected") {
            // An AAC file whose sample description says "encrypted", as a store's protected files do.
            const QString aac = disk.filePath("plain.m4a");
            QVERIFY(AudioFixture::MakeWithFfmpeg(aac, 2, {"-c:a", "aac"}));
            QByteArray bytes = FileFixture::ReadAll(aac);
            const qsizetype at = bytes.indexOf("mp4a");
            QVERIFY(at > 0);
            bytes.replace(at, 4, "enca");
            FileFixture::WriteAll(path, bytes);
            QVERIFY(QFile::remove(aac));
        } else if (setup == "empty") {
            FileFixture::WriteAll(path, QByteArray());
        }

        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        // The file between two good ones: the add goes on after it.
        const FileIntake::Result result =
            intake.AddFilesToTracklist({library_ + "/a.flac", path, library_ + "/d.wav"}, true);
        const int row = RowOf(store, path);
        if (title.isEmpty()) {
            QCOMPARE(row, -1);
            QCOMPARE(result.skipped, QStringList{warning.arg(path)});
            QCOMPARE(result.added, 2);
            return;
        }
        QCOMPARE(result.skipped, QStringList());
        QCOMPARE(result.added, 3);
        QVERIFY(row >= 0);
        QCOMPARE(store.TrackListHolder().value(TrackColumn::Title, row), title);
        QVERIFY(store.TrackListHolder().value(TrackColumn::Time, row) != "0:0");
        QCOMPARE(PhonePlaysFile(path), phonePlays);
        if (setup == "untagged") {
            QCOMPARE(store.TrackListHolder().value(TrackColumn::Artist, row), QString("Band X"));
            QCOMPARE(store.TrackListHolder().value(TrackColumn::Album, row), QString("Unknown Album"));
        }
    }

    // With "Convert other formats" off, only MP3 and AAC files are collected and taken; an
    // Apple Lossless ".m4a" is named, as its name does not show what it holds.
    void otherFormatsCanBeTurnedOff()
    {
        IntakeSettings off = settings_;
        off.otherFormats = false;
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, off);
        const FileIntake::Result result = intake.AddFolderToTracklist(library_);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), QStringList{mp3_});
        QCOMPARE(result.skipped,
                 QStringList{library_ + "/f.m4a holds Apple Lossless Audio, which the phone does not play; it is "
                                        "taken only with \"Convert other formats on the way to the phone\" on in the "
                                        "options."});
        QCOMPARE(intake.DropFiles({library_ + "/a.flac"}).added, 0);
        QCOMPARE(FileIntake::FileFilter(false), FileIntake::kFileFilter);
        QVERIFY(FileIntake::FileFilter(true).contains("*.flac"));
    }
};

BRINDLE_TEST(OtherFormatsTest)
#include "OtherFormatsTest.moc"
