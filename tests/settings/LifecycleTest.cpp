/*
 * Runs the program's start and exit without windows in a fresh temporary folder, then checks the
 * files left behind. init makes that folder both the data and the install folder, resets the
 * message texts and sets a non-default active upload path. cleanup clears the DriveTable
 * singleton, so drive letters from one test's [DRIVES] do not carry into the next. Run makes the
 * start calls in the order Lifecycle takes them, and its exit calls closeRequest then close.
 * folderBytes snapshots every file, so a test can require that a run rewrote nothing.
 */
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "settings/ActiveUploadPath.h"
#include "settings/Lifecycle.h"
#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One run of the program without windows: start, then `during`, then exit.
struct Run
{
    // Declared before lifecycle, so they are built before it is given references to them; members
    // are initialised in declaration order.
    TrackStore store;
    Settings settings;
    FakeUi ui;
    QStringList opened;
    Lifecycle lifecycle;

    explicit Run(const ProgramPaths &paths)
        : lifecycle(paths, store, settings, ui)
    {
        // Set before loading, so a path the start asks to open is recorded in opened.
        lifecycle.setOpenFile([this](const QString &path) { opened << path; });
        lifecycle.createMainWindowState();
        lifecycle.loadAndApplySettings(nullptr);
    }
    void exit()
    {
        // The settings file and the library are checked only after both calls; the
        // unwritable-settings warning is raised within them.
        lifecycle.closeRequest();
        lifecycle.close();
    }
};

} // namespace

class LifecycleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    ProgramPaths paths_;

    QString file(const QString &name) const { return paths_.programFolder + name; }

    // Every file of the program folder with its bytes.
    QMap<QString, QByteArray> folderBytes() const
    {
        QMap<QString, QByteArray> bytes;
        // Hidden files count too, so a dot-file left by a run would break the byte comparison;
        // QMap keeps the names sorted.
        for (const QString &name : QDir(paths_.programFolder).entryList(QDir::Files | QDir::Hidden))
            bytes.insert(name, FileFixture::ReadAll(file(name)));
        return bytes;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        paths_ = ProgramPaths::ForFolders(dir_->path(), dir_->path());
        MessageTexts::Instance().reset();
        // A value other than the default, so firstStartInAnEmptyFolder can see the start put the
        // default into effect.
        SetActiveUploadPath("\\somewhere\\");
    }

    void cleanup() { DriveTable::Instance().clear(); }

    void firstStartInAnEmptyFolder()
    {
        Run run(paths_);
        QCOMPARE(run.store.PlaylistNames(), QStringList({"All music"}));
        QCOMPARE(run.store.SelectedPlaylist(), 0);
        QCOMPARE(run.store.MediaDB().rowCount(), 0);
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\mobile\\audio\\"));
        QVERIFY(run.settings.firstRun);
        run.exit();

        // After the first exit the folder holds exactly the library files, each empty, plus the
        // settings file with FirstRun=0, so the next start is not a first run.
        QStringList expected = MediaLibraryFiles::FileNames();
        expected.append("brindle.ini");
        QCOMPARE(folderBytes().keys(), expected);
        for (const QString &name : MediaLibraryFiles::FileNames())
            QCOMPARE(FileFixture::ReadAll(file(name)), QByteArray());
        QVERIFY(FileFixture::ReadAll(file("brindle.ini")).contains("FirstRun=0"));
    }

    void aSecondRunChangesNoByte()
    {
        // A comment, a [DRIVES] entry and an unknown key, with CRLF line ends; the first save must
        // keep them at the top of the file.
        FileFixture::WriteAll(file("brindle.ini"),
                              "; mine\r\n[DRIVES]\r\nE=" + dir_->path().toUtf8() + "\r\n[SETTINGS]\r\nOdd=1\r\n");
        {
            Run first(paths_);
            // Non-ASCII artist, title and file name, so the library's text must survive a write
            // and a read.
            first.store.AppendTrack(first.store.MediaDB(), {{TrackColumn::Artist, "Ария"},
                                                            {TrackColumn::Title, "Беспечный ангел"},
                                                            {TrackColumn::Time, "4:12"},
                                                            {TrackColumn::FileName, "/music/ария.mp3"}});
            first.settings.maxBitrate = "160";
            first.exit();
            QVERIFY(first.ui.warnings.isEmpty());
        }
        // The first run's files are the reference: a second run that changes nothing must leave
        // every byte of every file as it was.
        const auto afterFirst = folderBytes();
        QVERIFY(afterFirst.value("brindle.ini").startsWith("; mine\r\n[DRIVES]\r\nE="));
        {
            Run second(paths_);
            QCOMPARE(second.store.MediaDB().value(TrackColumn::Title, 0), QStringLiteral("Беспечный ангел"));
            QCOMPARE(second.settings.maxBitrate, QStringLiteral("160"));
            QVERIFY(!second.settings.firstRun);
            second.exit();
        }
        QCOMPARE(folderBytes(), afterFirst);
    }

    void theDrivesSectionPutsThePhoneOnAFolder()
    {
        QTemporaryDir card;
        FileFixture::WriteAll(file("brindle.ini"), "[DRIVES]\nE=" + card.path().toUtf8() + "\n");
        Run run(paths_);
        QCOMPARE(DriveTable::Instance().root('E'), card.path());
        // HostPath maps a drive-letter path into the folder [DRIVES] gave that letter:
        // E:\mobile\audio\a.mp3 becomes the card folder plus /mobile/audio/a.mp3.
        QCOMPARE(HostPath("E:\\mobile\\audio\\a.mp3"), card.path() + "/mobile/audio/a.mp3");
    }

    // A settings file chosen on the command line (--ini) is the one read, with its [DRIVES], and
    // written; the program folder's brindle.ini stays as it was, the media library stays there.
    void aChosenSettingsFile()
    {
        QTemporaryDir elsewhere;
        QTemporaryDir card;
        FileFixture::WriteAll(file("brindle.ini"), "[ENCODING]\nMaxBitrate=96\n");
        const QString chosen = elsewhere.filePath("second phone.ini");
        FileFixture::WriteAll(chosen, "[DRIVES]\nF=" + card.path().toUtf8() + "\n[ENCODING]\nMaxBitrate=192\n");
        ProgramPaths paths = paths_;
        // Only the settings file changes; programFolder stays, so the library is still written
        // there.
        paths.settingsFileChoice = chosen;
        Run run(paths);
        QCOMPARE(run.settings.maxBitrate, QStringLiteral("192"));
        QCOMPARE(DriveTable::Instance().root('F'), card.path());
        run.settings.maxBitrate = "160";
        run.exit();
        QVERIFY(FileFixture::ReadAll(chosen).contains("MaxBitrate=160"));
        QCOMPARE(FileFixture::ReadAll(file("brindle.ini")), QByteArray("[ENCODING]\nMaxBitrate=96\n"));
        QVERIFY(QFile::exists(file("MediaDB.db0")));
    }

    void aRepairedLibraryIsToldOnce()
    {
        // Two library files with two lines each and the other files missing: the start repairs the
        // library, keeps 2 tracks and warns once.
        FileFixture::WriteAll(file("MediaDB.db0"), "A\r\nB\r\n");
        FileFixture::WriteAll(file("MediaDB.db7"), "/a.mp3\r\n/b.mp3\r\n");
        Run run(paths_);
        QCOMPARE(run.ui.warnings, QStringList({MediaLibraryFiles::RepairedText()}));
        QCOMPARE(run.store.MediaDB().rowCount(), 2);
        run.exit();
        // Still one warning after exit: the repair is not reported again, and MediaDB.db4 now has
        // one line per track.
        QCOMPARE(run.ui.warnings.size(), 1);
        QCOMPARE(FileFixture::ReadAll(file("MediaDB.db4")), QByteArray("0:0\r\n0:0\r\n"));
    }

    void aSettingsFileThatCannotBeWrittenIsReportedOnceAtExit()
    {
        // A folder where the settings file should be: it can be neither read nor replaced (a
        // read-only program folder cannot be made for a test run as root).
        QVERIFY(QDir(paths_.programFolder).mkdir("brindle.ini"));
        Run run(paths_);
        QCOMPARE(run.ui.warnings.size(), 1); // could not be read
        run.store.AppendTrack(run.store.MediaDB(), {{TrackColumn::FileName, "/music/a.mp3"}});
        run.exit();
        QCOMPARE(run.ui.warnings.size(), 2);
        QVERIFY(run.ui.warnings.last().contains("settings were not saved"));
        // Nothing else is lost: the media library was written.
        QCOMPARE(FileFixture::ReadAll(file("MediaDB.db7")), QByteArray("/music/a.mp3\r\n"));
    }
};

BRINDLE_TEST(LifecycleTest)
#include "LifecycleTest.moc"
