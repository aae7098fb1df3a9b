/*
 * Tests how files enter the track store. FileIntake runs the add commands directly, AddRun runs
 * them on a worker and reports through its finished signal, and CollectMusicFiles and
 * ListFilesByExtension walk folders. FakeUi answers the pickers from its files and folders queues,
 * with an empty queue acting as a cancel, and records warnings, log lines, progress and refreshes.
 * A one-second MP3 made in initTestCase is copied wherever a readable file is needed, and a shell
 * script decodes AAC files. Drives D and E map drive-form paths to temporary folders through
 * DriveTable and are removed after each test.
 */
#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "common/ExfatFixture.h"
#include "intake/AddRun.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "intake/TracklistLookup.h"
#include "phonedb/DatabaseReader.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A decoder that reads any file as one second long, tagged, except files named "bad...".
const QByteArray kDecoderScript = "case \"$2\" in\n"
                                  "  */bad*|*\\\\bad*) echo \"cannot read $2\" >&2; exit 1 ;;\n"
                                  "esac\n"
                                  "printf '1.000 secs\\nartist: AAC Band\\ntitle: AAC Song\\n'\n";

// Returns the file names of the tracklist rows, in row order.
QStringList FileNames(const TrackStore &store)
{
    return store.TrackListHolder().column(TrackColumn::FileName);
}

// Writes `bytes` to the file whose name is the raw `path` (which need not be UTF-8).
bool WriteRaw(const QByteArray &path, const QByteArray &bytes)
{
    // POSIX open takes the bytes exactly as given, so a name that is not UTF-8 reaches the file
    // system unchanged.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short or failed write counts as failure, and the descriptor is closed in either case.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

} // namespace

class FileIntakeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // A one-second 128 kbps MP3, made once in initTestCase and copied by Place.
    QString mp3_;
    IntakeSettings settings_;

    // Creates the parent folders and removes any old file first, because QFile::copy does not
    // overwrite an existing file.
    void Place(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QVERIFY(QFile::copy(mp3_, path));
    }

private slots:
    void initTestCase()
    {
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 1));
        mp3_ = dir_.filePath("source.mp3");
        QVERIFY(AudioFixture::MakeMp3(wav, mp3_, {"-b", "128"}));
        // The script reads every file as one second long, with artist AAC Band and title AAC Song.
        // It fails on any path whose file name starts with bad.
        settings_.aacd = AudioFixture::WriteScript(dir_.filePath("aacd"), kDecoderScript);
        // These cases are of the phone's own formats; the others have OtherFormatsTest.
        settings_.otherFormats = false;
    }

    void cleanup()
    {
        // Runs after every test function, so a drive mapped by one test never reaches the next.
        DriveTable::Instance().removeDrive('D');
        DriveTable::Instance().removeDrive('E');
    }

    void duplicatesAreSkippedExceptWhenDropped()
    {
        QTemporaryDir disk;
        DriveTable::Instance().setDrive('D', disk.path());
        Place(disk.filePath("A.mp3"));
        TrackStore store;
        FakeUi ui;
        // The tracklist already holds the file in other letter case, and drive-form paths compare
        // without case.
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "d:\\a.MP3"}});
        FileIntake intake(store, ui, settings_);

        // The duplicate is skipped, and with otherFormats off neither the WAV nor the name without
        // an extension is added. The picker still gets the file filter, and the view is refreshed
        // once.
        ui.files.push_back({"D:\\A.mp3", "D:\\B.wav", "D:\\noextension"});
        QCOMPARE(intake.AddFilesCommand().added, 0);
        QCOMPARE(store.TrackCount(), 1);
        QCOMPARE(ui.pickFilters, QStringList{FileIntake::kFileFilter});
        QCOMPARE(ui.refreshCount, 1);

        // Dropping skips the duplicate check, so both copies are appended as rows 1 and 2.
        QCOMPARE(intake.DropFiles({"D:\\A.mp3", "D:\\A.mp3"}).added, 2);
        QCOMPARE(FileNames(store), QStringList({"d:\\a.MP3", "D:\\A.mp3", "D:\\A.mp3"}));
        // Row 1 came from the real one-second MP3.
        QCOMPARE(store.TrackListHolder().value(u"Time", 1), QString("0:1"));
        // IsInTracklist also ignores case, so the lower-case path finds the rows stored as
        // D:\A.mp3.
        QVERIFY(iTunesDB::IsInTracklist(store, "D:\\a.mp3"));
        QVERIFY(!iTunesDB::IsInTracklist(store, "D:\\b.mp3"));

        // One pick naming a file twice adds it once.
        TrackStore fresh;
        FileIntake second(fresh, ui, settings_);
        // These are two letter cases of one name, which drive form treats as one file.
        ui.files.push_back({"D:\\A.mp3", "d:\\a.mp3"});
        QCOMPARE(second.AddFilesCommand().added, 1);
    }

    void addDirectoryTakesMp3AndM4aInListingOrder()
    {
        QTemporaryDir disk;
        const QString music = disk.filePath("Music");
        // The placed files include two subfolders, one of them hidden, and a WAV file that is not
        // taken.
        for (const char *name : {"a.mp3", "d.wav", "x/e.mp3", ".hidden/h.mp3"})
            Place(music + "/" + name);
        // b.M4A counts because the extension matches in any case, while c.mp4 is not taken.
        for (const char *name : {"b.M4A", "c.mp4"})
            QVERIFY(QFile::copy(mp3_, music + "/" + name));
        DriveTable::Instance().setDrive('E', disk.path());

        // Expected: the directory listing's own order, each folder's files at the folder's place.
        QStringList expected;
        // Unsorted gives the order in which the file system lists the entries, and the collection
        // must keep that order rather than sort it.
        for (const QString &name :
             QDir(music).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (name == "a.mp3" || name == "b.M4A")
                expected << "E:\\Music\\" + name;
            else if (name == "x")
                expected << "E:\\Music\\x\\e.mp3";
            else if (name == ".hidden")
                expected << "E:\\Music\\.hidden\\h.mp3";
        }

        // CollectMusicFiles appends and keeps what the list already held; a trailing backslash on
        // the folder changes nothing.
        QStringList withoutSeparator;
        QStringList withSeparator = {"kept"};
        CollectMusicFiles("E:\\Music", withoutSeparator);
        CollectMusicFiles("E:\\Music\\", withSeparator);
        QCOMPARE(withoutSeparator, expected);
        QCOMPARE(withSeparator, QStringList{"kept"} + expected);

        // A host path gives host paths with slashes, the same four files.
        QStringList host;
        CollectMusicFiles(music, host);
        QCOMPARE(host.size(), 4);
        QVERIFY(host.contains(music + "/x/e.mp3"));

        TrackStore store;
        FakeUi ui;
        ui.folders.push_back("E:\\Music");
        FileIntake intake(store, ui, settings_);
        QCOMPARE(intake.AddDirectoryCommand().added, 4);
        QCOMPARE(FileNames(store), expected);
        // The M4A file, with MP3 bytes behind it, was read by the script. So it has the script's
        // tags and a bit rate of size / 1024 * 8 over the script's one second.
        const int aac = int(expected.indexOf("E:\\Music\\b.M4A"));
        QCOMPARE(store.TrackListHolder().value(u"Artist", aac), QString("AAC Band"));
        QCOMPARE(store.TrackListHolder().value(u"BitRate", aac), QString::number(QFileInfo(mp3_).size() / 1024 * 8));
        // The whole command causes a single refresh.
        QCOMPARE(ui.refreshCount, 1);
    }

    void foldersThatLinkBackAreSearchedOnce()
    {
        QTemporaryDir disk;
        Place(disk.filePath("top/a.mp3"));
        // top/loop links back to top, so following it would repeat the search without end.
        QVERIFY(QFile::link(disk.filePath("top"), disk.filePath("top/loop")));
        QStringList found;
        CollectMusicFiles(disk.filePath("top"), found);
        // a.mp3 is found once, not again through the link.
        QCOMPARE(found, QStringList{disk.filePath("top/a.mp3")});
        QStringList none;
        // A folder that does not exist gives nothing and no error.
        CollectMusicFiles(disk.filePath("missing"), none);
        QVERIFY(none.isEmpty());
    }

    // What an add meets in a folder, added as the window adds it (on a worker): names in another
    // encoding and named pipes are named in the warning and the add goes on; a file 70 folders
    // down is found; two names that differ only in case are two files where the file system
    // keeps them apart, one where paths ignore case (drive form). `picked` hands the odd entry
    // over as a picked or dropped path instead of a folder to search.
    void collectionCases_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("added");   // relative to the folder, lower-cased, sorted
        QTest::addColumn<QStringList>("skipped"); // the warning's lines; %1 is the folder
        // These are the expected warning lines; %1 is filled with the folder once collectionCases
        // knows its form.
        const QString foreign = "%1/caf\\xE9.mp3 has a name in another encoding (not UTF-8), which Brindle cannot "
                                "keep: rename it, then add it again.";
        const QString pipe = "%1/pipe.mp3 is not a regular file but a named pipe, and was not read.";
        QTest::newRow("name in another encoding")
            << "foreign" << false << QStringList{"good.mp3"} << QStringList{foreign};
        QTest::newRow("name in another encoding, picked")
            << "foreign" << true << QStringList{"good.mp3"} << QStringList{foreign};
        QTest::newRow("folder in another encoding")
            << "foreign folder" << false << QStringList{"good.mp3"}
            << QStringList{"The folder %1/Mus\\xE9k has a name in another encoding (not UTF-8), so its files were not "
                           "searched: rename it, then add it again."};
        QTest::newRow("named pipe") << "pipe" << false << QStringList{"good.mp3"} << QStringList{pipe};
        QTest::newRow("named pipe, picked") << "pipe" << true << QStringList{"good.mp3"} << QStringList{pipe};
        // 70 nested d folders, with deep.mp3 at the bottom.
        QTest::newRow("70 folders deep") << "deep" << false
                                         << QStringList{QString("d/").repeated(70) + "deep.mp3", "good.mp3"}
                                         << QStringList();
        // In a case-sensitive folder, Song.mp3 and song.mp3 are two files, and both lower-case to
        // song.mp3 for the comparison.
        QTest::newRow("names differing in case")
            << "case" << false << QStringList{"good.mp3", "song.mp3", "song.mp3"} << QStringList();
        // Through drive E the paths compare without case, so only one of the two is kept.
        QTest::newRow("names differing in case, drive form")
            << "case on E" << false << QStringList{"good.mp3", "song.mp3"} << QStringList();
    }
    void collectionCases()
    {
        QFETCH(QString, setup);
        QFETCH(bool, picked);
        QFETCH(QStringList, added);
        QFETCH(QStringList, skipped);
        QTemporaryDir disk;
        const QString music = disk.filePath("Music");
        Place(music + "/good.mp3");
        // The MP3's bytes, written through WriteRaw under names that QFile would not produce.
        const QByteArray mp3Bytes = FileFixture::ReadAll(mp3_);
        // The folder as raw bytes, so that bytes which are not UTF-8 can be appended to it.
        const QByteArray rawMusic = QFile::encodeName(music);
        QString odd; // the entry a pick hands over
        if (setup == "foreign") {
            QVERIFY(WriteRaw(rawMusic + "/caf\xe9.mp3", mp3Bytes));
            // The same path as Qt decodes it, which is what a pick hands over.
            odd = QFile::decodeName(rawMusic + "/caf\xe9.mp3");
        } else if (setup == "foreign folder") {
            QVERIFY(::mkdir(rawMusic + "/Mus\xe9k", 0755) == 0);
            QVERIFY(WriteRaw(rawMusic + "/Mus\xe9k/inner.mp3", mp3Bytes));
        } else if (setup == "pipe") {
            odd = music + "/pipe.mp3";
            // A named pipe under an .mp3 name; opening it for reading blocks until some writer
            // opens it.
            QVERIFY(::mkfifo(QFile::encodeName(odd).constData(), 0644) == 0);
        } else if (setup == "deep") {
            Place(music + "/" + QString("d/").repeated(70) + "deep.mp3");
        } else if (setup.startsWith("case")) {
            Place(music + "/Song.mp3");
            Place(music + "/song.mp3");
        }
        QString folder = music;
        if (setup == "case on E") {
            DriveTable::Instance().setDrive('E', disk.path());
            // The same files, reached in drive form.
            folder = "E:\\Music";
        }

        TrackStore store;
        FakeUi ui;
        // AddRun does the add on a worker and emits finished with the result.
        AddRun run(store, ui);
        FileIntake::Result result;
        connect(&run, &AddRun::finished, this, [&result](const FileIntake::Result &ended) { result = ended; });
        // Before the fix the worker blocked in the pipe's open for ever: a writer that comes and
        // goes lets it on, so that a failure ends the test instead of hanging it.
        const auto unblock = qScopeGuard([&] {
            // Runs on every exit from the test, failed checks included. An O_NONBLOCK open for
            // writing succeeds only while some reader has the pipe open, so each success releases
            // a blocked reader. It makes at most 100 tries, 50 ms apart, and only while the run
            // lasts.
            for (int i = 0; i < 100 && setup == "pipe" && run.running(); ++i) {
                const int fd = ::open(QFile::encodeName(music + "/pipe.mp3").constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                QTest::qWait(50);
            }
        });
        if (picked) {
            // The good file and the odd entry go in as one picked list; in the picked rows, odd is
            // always set.
            run.AddPaths(AddRun::Target::Tracklist, {folder + "/good.mp3", odd}, true, settings_, {});
        } else {
            ui.folders.push_back(folder);
            QVERIFY(run.AddDirectory(AddRun::Target::Tracklist, settings_, {}));
        }
        // Waits up to 20 s for the worker to end.
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 20000);

        QStringList names;
        // Each path is taken relative to the folder, with drive-form backslashes turned into
        // slashes, then lower-cased, so both forms compare alike.
        for (const QString &path : FileNames(store))
            names << path.mid(folder.size() + 1).replace('\\', '/').toLower();
        names.sort();
        QCOMPARE(names, added);
        QCOMPARE(result.added, added.size());
        for (QString &line : skipped)
            line = line.arg(folder);
        QCOMPARE(result.skipped, skipped);
        // All skipped lines go into one warning, and there is no warning when nothing was skipped.
        QCOMPARE(ui.warnings.size(), skipped.isEmpty() ? 0 : 1);
        for (const QString &line : std::as_const(skipped))
            QVERIFY(ui.log.contains(line));
        // Each skipped line has one left-out entry.
        QCOMPARE(result.leftOut.size(), skipped.size());
    }

    // The duplicate check compares paths as their file system does: a file the tracklist holds
    // in other letter case is the same file on a FAT-family file system, another one elsewhere.
    void duplicatesFollowTheFileSystemsCase_data()
    {
        QTest::addColumn<bool>("fat");
        QTest::addColumn<int>("added");
        QTest::newRow("case-sensitive folder") << false << 1;
        QTest::newRow("exFAT") << true << 0;
    }
    void duplicatesFollowTheFileSystemsCase()
    {
        QFETCH(bool, fat);
        QFETCH(int, added);
        QTemporaryDir disk;
        std::optional<ExfatFixture> exfat;
        QString folder = disk.path();
        if (fat) {
            // Mounts a small exFAT file system, and the test is skipped where that is not
            // possible.
            exfat.emplace(16);
            if (!exfat->mounted())
                QSKIP(qPrintable(exfat->skipReason()));
            folder = exfat->path();
        }
        Place(folder + "/Song.mp3");
        TrackStore store;
        // The tracklist holds the file in upper case.
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, folder + "/SONG.MP3"}});
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        // On exFAT, SONG.MP3 and Song.mp3 are the same file, so nothing is added; elsewhere they
        // are two files and one is added.
        QCOMPARE(intake.AddFilesToTracklist({folder + "/Song.mp3"}, true).added, added);
    }

    void newRowsGoIntoTheSelectedPlaylist()
    {
        QTemporaryDir disk;
        QStringList files;
        for (const char *name : {"1.mp3", "2.mp3", "3.mp3"}) {
            Place(disk.filePath(name));
            files << disk.filePath(name);
        }
        TrackStore store;
        // Playlist 0 is All music, and playlist 1 is selected.
        store.PlaylistNames() = QStringList{"All music", "Road"};
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        ui.files.push_back(files);
        // Each new row goes into the selected playlist and into All music.
        intake.AddFilesCommand();
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));

        store.SetSelectedPlaylist(0);
        // Dropping the same files appends rows 3 to 5, and with All music selected only it gains
        // them.
        intake.DropFiles(files);
        QCOMPARE(store.PlaylistRows(1), QStringList({"0", "1", "2"}));
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4", "5"}));
    }

    // Files that cannot be read do not end the run: a damaged ".m4a" (read by the real decoder),
    // a text file and an empty file named ".mp3" are skipped, every other file is added, All
    // Music and the views are completed, and one warning at the end says how many files were
    // added and names each skipped file once, with its reason. The same for the three commands
    // that take a list, a folder or the media library.
    void unreadableFilesAreSkippedAndNamedOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("worker"); // run as the window runs it, on a worker
        for (bool worker : {false, true}) {
            const char *where = worker ? " on a worker" : "";
            // addRow formats the name, and where adds the worker suffix, which gives six rows.
            QTest::addRow("Add file(s)...%s", where) << "files" << worker;
            QTest::addRow("Add directory...%s", where) << "directory" << worker;
            QTest::addRow("media library's Add directory...%s", where) << "library" << worker;
        }
    }
    void unreadableFilesAreSkippedAndNamedOnce()
    {
        QFETCH(QString, command);
        QFETCH(bool, worker);
        QTemporaryDir disk;
        const QString music = disk.filePath("Music");
        // 2300 bytes of text under an .m4a name, which the real decoder fails to read.
        FileFixture::WriteAll(music + "/bad.m4a", QByteArray("not an AAC file at all").repeated(100));
        FileFixture::WriteAll(music + "/notes.mp3", "Shopping list: milk, bread.\n");
        FileFixture::WriteAll(music + "/empty.mp3", "");
        Place(music + "/good1.mp3");
        Place(music + "/x/good2.mp3");
        // The one-second tone from initTestCase, encoded at 96 kbps for the real decoder.
        QVERIFY(AudioFixture::MakeM4a(dir_.filePath("tone.wav"), music + "/good.m4a", {"-cbr", "96"}));
        const QStringList bad = {music + "/bad.m4a", music + "/notes.mp3", music + "/empty.mp3"};
        IntakeSettings settings;
        // Fresh settings name the real decoder instead of the script, so the damaged file is
        // rejected by the decoder itself.
        settings.aacd = AudioFixture::Tool("brindle-aacd");

        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings);
        FileIntake::Result result;
        if (command == "files") {
            // The damaged file first: before, it ended the run with nothing added.
            ui.files.push_back(bad + QStringList{music + "/good1.mp3", music + "/good.m4a", music + "/x/good2.mp3"});
        } else {
            ui.folders.push_back(music);
        }
        // The same command through AddRun, which must be running right after it starts and must
        // end within 30 s.
        if (worker) {
            AddRun run(store, ui);
            connect(&run, &AddRun::finished, this, [&result](const FileIntake::Result &ended) { result = ended; });
            // The library command is a folder add with the Library target.
            const AddRun::Target target = command == "library" ? AddRun::Target::Library : AddRun::Target::Tracklist;
            QVERIFY(command == "files" ? run.AddFiles(target, settings, {}) : run.AddDirectory(target, settings, {}));
            QVERIFY(run.running());
            QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 30000);
        } else if (command == "files") {
            result = intake.AddFilesCommand();
        } else {
            result = command == "library" ? intake.AddDirectoryToLibraryCommand() : intake.AddDirectoryCommand();
        }
        // The three good files are added even though the unreadable ones came first.
        QCOMPARE(result.added, 3);
        const TrackTable &table = command == "library" ? store.MediaDB() : store.TrackListHolder();
        QStringList added = table.column(TrackColumn::FileName);
        added.sort();
        QCOMPARE(added, QStringList({music + "/good.m4a", music + "/good1.mp3", music + "/x/good2.mp3"}));
        // Only tracklist commands are checked for the new All music rows and a single refresh.
        if (command != "library") {
            QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2"}));
            QCOMPARE(ui.refreshCount, 1);
        }

        QCOMPARE(ui.warnings.size(), 1);
        const QString warning = ui.warnings.first();
        // The warning gives the number added, then the number skipped, then one line per skipped
        // file: 2 + 3 = 5 lines.
        const QStringList lines = warning.split('\n');
        QCOMPARE(lines.value(0), "3 files were added.");
        QCOMPARE(lines.value(1), "3 files were skipped:");
        QCOMPARE(lines.size(), 5);
        // The result's skipped list equals those three per-file lines.
        QCOMPARE(result.skipped, lines.mid(2));
        for (const QString &path : bad) {
            // Each bad path appears once in the warning, and its line also appears in the log.
            QCOMPARE(warning.count(path), 1);
            QVERIFY(ui.log.contains(lines.filter(path).value(0)));
        }
        const QString aac = lines.filter("bad.m4a").value(0);
        // The AAC line names the file and keeps the decoder's words, without the decoder tool's
        // name.
        QVERIFY2(aac.startsWith("Cannot read the AAC file " + music + "/bad.m4a: ") && !aac.contains("brindle-aacd"),
                 qPrintable(aac));
        // A text file and an empty file get the same reason.
        QVERIFY(lines.contains(music + "/notes.mp3 holds no MPEG audio frame: it is not an MP3 file."));
        QVERIFY(lines.contains(music + "/empty.mp3 holds no MPEG audio frame: it is not an MP3 file."));
    }

    // A decoder that cannot be started fails for every AAC file alike: its setting is named once,
    // the AAC files are skipped and the MP3 file is still added.
    void aDecoderThatCannotStartSkipsTheAacFilesOnly()
    {
        QTemporaryDir disk;
        Place(disk.filePath("a.mp3"));
        QVERIFY(QFile::copy(mp3_, disk.filePath("b.m4a")));
        QVERIFY(QFile::copy(mp3_, disk.filePath("c.m4a")));
        IntakeSettings settings = settings_; // MP3 bytes named ".m4a" stand for AAC files here
        // A path where nothing exists, so the decoder cannot be started.
        settings.aacd = disk.filePath("no-such-decoder");
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings);
        // The drop order puts an AAC file on each side of the MP3.
        const FileIntake::Result result =
            intake.DropFiles({disk.filePath("b.m4a"), disk.filePath("a.mp3"), disk.filePath("c.m4a")});
        QCOMPARE(result.added, 1);
        QCOMPARE(FileNames(store), QStringList{disk.filePath("a.mp3")});
        QCOMPARE(ui.warnings.size(), 1);
        const QString warning = ui.warnings.first();
        // The warning starts with the singular "1 file" and then a general notice naming the
        // setting, given once for all AAC files.
        QVERIFY2(warning.startsWith("1 file was added.\nThe AAC files were skipped: the AAC decoder set in \"Path to "
                                    "AACD:\" in the options cannot be started. "),
                 qPrintable(warning));
        // The notice and the decoder's path each appear once, although two AAC files failed.
        QCOMPARE(warning.count("Path to AACD:"), 1);
        QCOMPARE(warning.count(settings.aacd), 1);
        // The per-file lines keep the drop order, each with a short reason.
        QVERIFY(warning.contains("2 files were skipped:\n" + disk.filePath("b.m4a") +
                                 " was not read: the AAC decoder cannot be started.\n" + disk.filePath("c.m4a") +
                                 " was not read: the AAC decoder cannot be started."));
    }

    // Brindle's own files are never taken for music: its work folder (the folder that stands for
    // drive C) inside an added folder, the converter's work files where drive C is a folder the
    // user named, and temporary ".brindle-part" files and folders anywhere.
    void ownWorkFilesAreNotMusic_data()
    {
        QTest::addColumn<bool>("userNamedC"); // [DRIVES] names a folder for C
        QTest::addColumn<QStringList>("expected");
        // Without C set, the whole work folder is left out, even though it lies inside the added
        // home folder.
        QTest::newRow("the program's work folder") << false << QStringList({"home/Music/a.mp3"});
        // With C named as the work folder, song.mp3 there counts as music, but the converter's
        // temp files there do not.
        QTest::newRow("a folder named for drive C")
            << true << QStringList({"home/.cache/BrindleTests/song.mp3", "home/Music/a.mp3"});
    }
    void ownWorkFilesAreNotMusic()
    {
        QFETCH(bool, userNamedC);
        QFETCH(QStringList, expected);
        QTemporaryDir disk;
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        // Restores the cache variable and removes drive C on any exit, failed checks included.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CACHE_HOME", cacheHome);
            DriveTable::Instance().removeDrive('C');
        });
        // The work folder lies in the home folder, as it does for every user.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(disk.filePath("home/.cache")));
        // The work folder that the program derives from XDG_CACHE_HOME as set here.
        const QString work = disk.filePath("home/.cache/BrindleTests");
        if (userNamedC)
            DriveTable::Instance().setDrive('C', work, DriveType::Fixed);
        // In both rows, drive C resolves into the work folder.
        QCOMPARE(HostPath("C:\\temp.mp3"), work + "/temp.mp3");
        // The .brindle-part file and the .brindle-part folder in Music are never taken, and
        // neither is anything inside that folder.
        for (const char *name : {"home/Music/a.mp3", "home/Music/.a.mp3.4711-1.brindle-part",
                                 "home/Music/.b.m4a.4711-2.brindle-part/c.mp3", "home/.cache/BrindleTests/temp.mp3",
                                 "home/.cache/BrindleTests/temp.m4a", "home/.cache/BrindleTests/song.mp3"})
            Place(disk.filePath(name));

        TrackStore store;
        FakeUi ui;
        ui.folders.push_back(disk.filePath("home"));
        FileIntake intake(store, ui, settings_);
        intake.AddDirectoryCommand();
        QStringList added = FileNames(store);
        // Paths are made relative to the temporary disk and sorted before the comparison.
        for (QString &path : added)
            path = QDir(disk.path()).relativeFilePath(path);
        added.sort();
        QCOMPARE(added, expected);
    }

    // FakeUi has no queued answers, so every dialog is cancelled.
    void cancelledDialogs()
    {
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, "/x.mp3"}});
        QVERIFY(intake.AddFilesCommand().cancelled);
        QCOMPARE(ui.refreshCount, 1); // the file dialog's cancel still completes and refreshes
        // All music is completed with the row that was already there.
        QCOMPARE(store.PlaylistRows(0), QStringList{"0"});
        QVERIFY(intake.AddDirectoryCommand().cancelled);
        QVERIFY(intake.AddFilesToLibraryCommand().cancelled);
        QVERIFY(intake.AddDirectoryToLibraryCommand().cancelled);
        // The three other cancels add no refresh.
        QCOMPARE(ui.refreshCount, 1);
        QCOMPARE(store.MediaDB().rowCount(), 0);
    }

    void libraryAddsEveryTimeWithoutPlaylists()
    {
        QTemporaryDir disk;
        Place(disk.filePath("lib/a.mp3"));
        QVERIFY(QFile::copy(mp3_, disk.filePath("lib/Band_X - Song_Y.m4a")));
        TrackStore store;
        store.PlaylistNames() = QStringList{"All music", "Road"};
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        // Two answers, one for each command call.
        ui.folders = {disk.filePath("lib"), disk.filePath("lib")};
        FileIntake intake(store, ui, settings_);
        QCOMPARE(intake.AddDirectoryToLibraryCommand().added, 2);
        // The library takes the same two files again, since it makes no duplicate check.
        QCOMPARE(intake.AddDirectoryToLibraryCommand().added, 2);
        const TrackTable &library = store.MediaDB();
        QCOMPARE(library.rowCount(), 4);
        // UIDs count up from 0, so the fourth row has 3.
        QCOMPARE(library.value(u"UID", 3), QString("3"));
        const int aac = int(library.column(TrackColumn::FileName).indexOf(disk.filePath("lib/Band_X - Song_Y.m4a")));
        // The M4A row in the library has a bit rate of 0.
        QCOMPARE(library.value(u"BitRate", aac), QString("0"));
        // Library adds leave the tracklist, the playlists and the view untouched.
        QCOMPARE(store.TrackCount(), 0);
        QVERIFY(store.PlaylistRows(1).isEmpty());
        QCOMPARE(ui.refreshCount, 0);
    }

    // "Copy to tracklist": the selected library files that the tracklist lacks, into the
    // selected playlist too; other extensions and files already there add nothing.
    void copyMediaToTracklist()
    {
        QTemporaryDir disk;
        for (const char *name : {"a.mp3", "b.mp3", "c.wav"})
            Place(disk.filePath(name));
        TrackStore store;
        store.PlaylistNames() = QStringList{"All music", "Mix"};
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, disk.filePath("a.mp3")}});
        store.PlaylistRows(0) = QStringList{"0"};
        // The library rows are 0 c.wav, 1 a.mp3, 2 b.mp3 and 3 b.mp3.
        for (const char *name : {"c.wav", "a.mp3", "b.mp3", "b.mp3"})
            store.AppendTrack(store.MediaDB(), {{TrackColumn::FileName, disk.filePath(name)}});
        const QStringList library = store.MediaDB().column(TrackColumn::FileName);
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        FileIntake intake(store, ui, settings_);

        // Selection 3, 0, 2, 1, 7: row 3 adds b.mp3, row 0 is a WAV, rows 2 and 1 are now in the
        // tracklist, and 7 is past the end. That makes one added.
        QCOMPARE(intake.CopyMediaToTracklist({3, 0, 2, 1, 7}).added, 1);
        QCOMPARE(FileNames(store), QStringList({disk.filePath("a.mp3"), disk.filePath("b.mp3")}));
        QCOMPARE(store.TrackListHolder().value(u"PlayCounts", 1), QString("0"));
        // The new tracklist row 1 goes into the selected playlist and into All music.
        QCOMPARE(store.PlaylistRows(1), QStringList{"1"});
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
        // The library itself is not changed.
        QCOMPARE(store.MediaDB().column(TrackColumn::FileName), library);
        QCOMPARE(ui.refreshCount, 1);

        // A WAV alone adds nothing.
        QCOMPARE(intake.CopyMediaToTracklist({0}).added, 0);
        QCOMPARE(store.TrackCount(), 2);
    }

    void progress()
    {
        QTemporaryDir disk;
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            Place(disk.filePath(QString("%1.mp3").arg(i)));
            files << disk.filePath(QString("%1.mp3").arg(i));
        }
        TrackStore store;
        FakeUi ui;
        FileIntake intake(store, ui, settings_);
        intake.DropFiles(files);
        // There are at least two reports: the last one resets, and the one before it shows all 5
        // of 5 done.
        QVERIFY(ui.progress.size() >= 2);
        const auto done = ui.progress.at(ui.progress.size() - 2);
        QCOMPARE(done.value, 5);
        QCOMPARE(done.maximum, 5);
        QCOMPARE(ui.progress.last().value, 0); // reset at the end
        QCOMPARE(ui.progress.last().bar, Ui::Bar::Overall);
    }

    void listFilesByExtension()
    {
        QTemporaryDir disk;
        // Only names ending in .lng, in any letter case, count, hidden ones included; c.lngx and a
        // bare lng do not.
        for (const char *name : {"English.lng", "b.LNG", ".hidden.lng", "c.lngx", "lng"}) {
            QFile file(disk.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder with the extension is listed as well.
        QVERIFY(QDir(disk.path()).mkdir("folder.lng"));
        DriveTable::Instance().setDrive('E', disk.path());

        QStringList list = {"old"};
        // Lists the folder of the given drive-form path, replacing what the list held with bare
        // names.
        QVERIFY(ListFilesByExtension("E:\\English.lng", "lng", list));
        list.sort();
        QCOMPARE(list, QStringList({".hidden.lng", "English.lng", "b.LNG", "folder.lng"}));
        QStringList host;
        // The named file need not exist; only its folder is listed.
        QVERIFY(ListFilesByExtension(disk.filePath("anything"), "lng", host));
        QCOMPARE(host.size(), 4);
        // The folder holds no .mp3, so the result is false and the list is left empty.
        QVERIFY(!ListFilesByExtension("E:\\x.mp3", "mp3", list));
        QVERIFY(list.isEmpty());
    }
};

BRINDLE_TEST(FileIntakeTest)
#include "FileIntakeTest.moc"
