// Files added again that the phone already holds: the same bytes for a file copied as it is, or
// the same tags and play time for a file converted on its way to the phone.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "intake/AddRun.h"
#include "intake/FileIntake.h"
#include "intake/Mp3Track.h"
#include "intake/PhoneTracks.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCopy = "E:\\mobile\\audio\\copy.mp3";
const QString kConverted = "E:\\mobile\\audio\\converted.mp3";
const QString kNamed = "E:\\mobile\\audio\\Named.mp3";

QString PlayTime(qint64 seconds)
{
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

class PhoneTracksTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QTemporaryDir card_;
    QString tagged_;   // 128 kbit/s with artist, title and album
    QString flipped_;  // the same size as tagged_, one byte of its audio changed
    QString untagged_; // no tags: its name gives "The Band" and "Song"
    qint64 taggedSeconds_ = 0;
    qint64 untaggedSeconds_ = 0;

    // The tracklist after a scan: the phone's exact copy of tagged_, a converted copy with the
    // given tags and play time, and a track whose tags equal what untagged_'s name gives.
    void fillPhone(TrackStore &store, const QStringList &convertedTags, qint64 convertedSeconds)
    {
        using namespace TrackColumn;
        TrackTable &tracks = store.TrackListHolder();
        const QString size = QString::number(QFileInfo(tagged_).size());
        store.AppendTrack(tracks, {{Artist, "Copy Band"},
                                   {Title, "Copy"},
                                   {Album, "Copies"},
                                   {Time, PlayTime(taggedSeconds_)},
                                   {Size, size},
                                   {FileName, kCopy}});
        store.AppendTrack(tracks, {{Artist, convertedTags.value(0)},
                                   {Title, convertedTags.value(1)},
                                   {Album, convertedTags.value(2)},
                                   {Time, PlayTime(convertedSeconds)},
                                   {Size, QString::number(QFileInfo(HostPath(kConverted)).size())},
                                   {FileName, kConverted}});
        store.AppendTrack(tracks, {{Artist, "The Band"},
                                   {Title, "Song"},
                                   {Album, "Unknown Album"},
                                   {Time, PlayTime(untaggedSeconds_)},
                                   {Size, size},
                                   {FileName, kNamed}});
        store.PlaylistNames() = QStringList{"All music", "P"};
        store.PlaylistRows(0) = QStringList{"0", "1", "2"};
        store.SetSelectedPlaylist(1);
    }

private slots:
    void initTestCase()
    {
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 6));
        QString error;
        tagged_ = dir_.filePath("tagged.mp3");
        QVERIFY2(AudioFixture::MakeMp3(wav, tagged_, {"-b", "128", "--ta", "The Band", "--tt", "Song", "--tl", "Album"},
                                       &error),
                 qPrintable(error));
        untagged_ = dir_.filePath("The Band - Song.mp3");
        QVERIFY2(AudioFixture::MakeMp3(wav, untagged_, {"-b", "128"}, &error), qPrintable(error));

        QByteArray bytes = FileFixture::ReadAll(tagged_);
        bytes[bytes.size() - 200] = char(bytes[bytes.size() - 200] ^ 0x5a);
        flipped_ = dir_.filePath("flipped.mp3");
        FileFixture::WriteAll(flipped_, bytes);

        DriveTable::Instance().setDrive('E', card_.path());
        QVERIFY(QDir().mkpath(card_.filePath("mobile/audio")));
        QVERIFY(QFile::copy(tagged_, HostPath(kCopy)));
        // What the update's conversion of tagged_ puts on the card.
        QVERIFY2(AudioFixture::MakeMp3(tagged_, HostPath(kConverted), {"--mp3input", "-b", "64"}, &error),
                 qPrintable(error));

        const Mp3Info tagged = ReadMp3Info(tagged_);
        QVERIFY(tagged.row.fromTags);
        QVERIFY(!ReadMp3Info(untagged_).row.fromTags);
        taggedSeconds_ = tagged.row.seconds;
        untaggedSeconds_ = ReadMp3Info(untagged_).row.seconds;
        QVERIFY(taggedSeconds_ >= 5);
    }

    void cleanupTestCase() { DriveTable::Instance().removeDrive('E'); }

    // Each case adds one file to the tracklist with playlist P selected: either it is a phone
    // row already (P gets that row, nothing is added) or it is added as a new row.
    void theIdentityRule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("limit"); // MaxBitrate with AutoEncode on; 0: nothing is converted
        QTest::addColumn<QStringList>("convertedTags");
        QTest::addColumn<int>("delta"); // the converted row's play time against tagged_'s
        QTest::addColumn<QChar>("drive");
        QTest::addColumn<int>("phoneRow"); // -1: added as a new row

        const QStringList tags = {"The Band", "Song", "Album"};
        QTest::newRow("same bytes") << "tagged" << 0 << tags << 30 << QChar('E') << 0;
        QTest::newRow("same bytes, but converted on the way") << "tagged" << 96 << tags << 30 << QChar('E') << -1;
        QTest::newRow("same size, other bytes") << "flipped" << 0 << tags << 30 << QChar('E') << -1;
        QTest::newRow("converted: tags without case and blanks, 2 s longer")
            << "tagged" << 96 << QStringList{" the BAND ", "SONG", "album  "} << 2 << QChar('E') << 1;
        QTest::newRow("converted: 2 s shorter") << "tagged" << 96 << tags << -2 << QChar('E') << 1;
        QTest::newRow("converted: 3 s longer") << "tagged" << 96 << tags << 3 << QChar('E') << -1;
        QTest::newRow("converted: 3 s shorter") << "tagged" << 96 << tags << -3 << QChar('E') << -1;
        QTest::newRow("converted: another album")
            << "tagged" << 96 << QStringList{"The Band", "Song", "Other"} << 0 << QChar('E') << -1;
        QTest::newRow("copied as it is, other bytes, same tags") << "flipped" << 0 << tags << 1 << QChar('E') << 1;
        QTest::newRow("tags from the file name never match") << "untagged" << 96 << tags << 30 << QChar('E') << -1;
        QTest::newRow("the phone is another drive") << "tagged" << 0 << tags << 0 << QChar('F') << -1;
    }

    void theIdentityRule()
    {
        QFETCH(QString, file);
        QFETCH(int, limit);
        QFETCH(QStringList, convertedTags);
        QFETCH(int, delta);
        QFETCH(QChar, drive);
        QFETCH(int, phoneRow);
        const QString path = file == "tagged" ? tagged_ : file == "flipped" ? flipped_ : untagged_;

        TrackStore store;
        fillPhone(store, convertedTags, taggedSeconds_ + delta);
        FakeUi ui;
        IntakeSettings settings;
        settings.phoneDrive = drive;
        if (limit > 0)
            settings.conversionLimit = limit;
        const FileIntake::Result result = FileIntake(store, ui, settings).AddFilesToTracklist({path}, true);

        if (phoneRow < 0) {
            QCOMPARE(result.added, 1);
            QVERIFY(result.alreadyOnPhone.isEmpty());
            QCOMPARE(store.TrackCount(), 4);
            QCOMPARE(store.PlaylistRows(1), QStringList{"3"});
            return;
        }
        QCOMPARE(result.added, 0);
        QCOMPARE(store.TrackCount(), 3);
        QCOMPARE(store.PlaylistRows(1), QStringList{QString::number(phoneRow)});
        QCOMPARE(result.alreadyOnPhone.size(), 1);
        const QString cardPath = phoneRow == 0 ? kCopy : kConverted;
        QCOMPARE(result.alreadyOnPhone.first().source, path);
        QCOMPARE(result.alreadyOnPhone.first().cardPath, cardPath);
        QCOMPARE(ui.log, QStringList{path + " is already on the phone as " + cardPath + ": it was not added again."});
        QVERIFY(ui.warnings.isEmpty());
    }

    // A file found on the phone puts the phone's row into the selected playlist once, however
    // often it comes (a drop naming it twice; the playlist holding the row already), through the
    // window's worker as through a direct add; a file the tracklist holds from the computer keeps
    // the duplicate rules (skipped by an add, added again by a drop).
    void thePhoneRowJoinsThePlaylistOnce()
    {
        IntakeSettings settings;
        settings.phoneDrive = 'E';
        for (const bool worker : {false, true}) {
            TrackStore store;
            fillPhone(store, {"x", "y", "z"}, 0);
            FakeUi ui;
            FileIntake::Result result;
            if (worker) {
                AddRun run(store, ui);
                connect(&run, &AddRun::finished, this, [&result](const FileIntake::Result &ended) { result = ended; });
                run.AddPaths(AddRun::Target::Tracklist, {tagged_, tagged_, untagged_}, false, settings, {});
                QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 30000);
            } else {
                result = FileIntake(store, ui, settings).DropFiles({tagged_, tagged_, untagged_});
            }
            QCOMPARE(result.alreadyOnPhone.size(), 2);
            QCOMPARE(result.added, 1);
            QCOMPARE(store.PlaylistRows(1), QStringList({"0", "3"}));
            QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3"}));

            // From the computer twice: the add skips it, a drop adds it again.
            FileIntake intake(store, ui, settings);
            QCOMPARE(intake.AddFilesToTracklist({untagged_}, true).added, 0);
            QCOMPARE(intake.DropFiles({untagged_}).added, 1);
            QCOMPARE(store.TrackCount(), 5);
        }
    }
};

BRINDLE_TEST(PhoneTracksTest)
#include "PhoneTracksTest.moc"
