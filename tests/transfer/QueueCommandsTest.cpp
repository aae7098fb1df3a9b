// Creating and processing queue files on a card folder, with MP3 files made by lame on a
// computer folder; the update run itself is the window test's.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "converter/QueueFile.h"
#include "i18n/MessageTexts.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"
#include "transfer/QueueCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace QueueCommands;

namespace {

// One row of the processQueue table: the store to start from, the queue text to process, and what
// the store, the queue file and the list of card files to delete must look like afterwards.
struct ProcessCase
{
    // Passed to QTest::newRow, so each case needs its own name.
    const char *name;
    // The starting tracklist, all in All Music: file names, "PC/" standing for the computer
    // folder, and "|n" after a name giving its play count.
    QStringList rows;
    QStringList playlists; // more playlist names after All Music, empty slots
    QByteArray queue;      // the queue file, "PC/" standing for the computer folder
    // Compared with the FileName column in row order after "PC/" is expanded, so rows the
    // processing adds must appear at the end.
    QStringList tracklist; // the file names afterwards
    QString selected;      // the selected playlist's name afterwards
    // The FileName values of the selected playlist's rows, in their order, with "PC/" expanded.
    QStringList selectedFiles;
    QStringList files; // the FILES keys afterwards with their values, "key=value"
    // Card paths expected in processed.toDelete, in order. Unlike the other lists this is not
    // passed through pc(), so only card paths belong here.
    QStringList toDelete;
};

// Rebuilt on every call, and processQueue_data passes only indices, so the struct never needs to
// be a QTest column type. In "played files leave", a.mp3 has count 2 and a PLACED record naming
// its path, so it leaves. B.MP3 has count 0. c.mp3 has no record and is queued again. d.mp3's
// record does not name its row's computer path. Those three stay, and PC/c.mp3 is appended. In
// "only the recorded card file", 01.mp3 (count 4) stays because its record names "01 (2).mp3",
// which no row holds. "02 (2).mp3" (count 3) matches its record and leaves.
QList<ProcessCase> ProcessCases()
{
    // In "DeleteAll with five tracks", every old row leaves, but toDelete lists only the three
    // card paths, last row first: E:\3.mp3 (row 4), then 2.mp3 (row 2), then 1.mp3 (row 0).
    // PC/c.mp3 and PC/b.mp3 leave without entering it. Only the queued a.mp3 remains.
    return {
        {"adds the queued files to the playlist",
         {},
         {"Road"},
         "[SETTINGS]\nPlaylist=Road\nAddToTrackList=0\n[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\n",
         {"PC/a.mp3", "PC/b.mp3"},
         "Road",
         {"PC/a.mp3", "PC/b.mp3"},
         {"PC/a.mp3=0", "PC/b.mp3=0"},
         {}},
        {"an unknown playlist is created",
         {"E:\\mobile\\audio\\x.mp3"},
         {},
         "[SETTINGS]\nPlaylist=Дорога\n[FILES]\nPC/a.mp3=1\n",
         {"E:\\mobile\\audio\\x.mp3", "PC/a.mp3"},
         "Дорога",
         {"PC/a.mp3"},
         {"PC/a.mp3=0"},
         {}},
        {"no playlist named: All Music",
         {},
         {"Road"},
         "[FILES]\nPC/a.mp3=1\n",
         {"PC/a.mp3"},
         "All music",
         {"PC/a.mp3"},
         {"PC/a.mp3=0"},
         {}},
        {"a .txt file adds nothing",
         {"E:\\mobile\\audio\\x.mp3"},
         {"Road"},
         "[SETTINGS]\nPlaylist=road\n[FILES]\nPC/a.txt=1\n",
         {"E:\\mobile\\audio\\x.mp3"},
         "Road",
         {},
         {"PC/a.txt=0"},
         {}},
        {"a .wav file is added, to be converted on the way to the phone",
         {"E:\\mobile\\audio\\x.mp3"},
         {"Road"},
         "[SETTINGS]\nPlaylist=road\n[FILES]\nPC/a.wav=1\n",
         {"E:\\mobile\\audio\\x.mp3", "PC/a.wav"},
         "Road",
         {"PC/a.wav"},
         {"PC/a.wav=0"},
         {}},
        {"DeleteAll with five tracks",
         {"E:\\mobile\\audio\\1.mp3", "PC/c.mp3", "E:\\mobile\\audio\\2.mp3", "PC/b.mp3", "E:\\3.mp3"},
         {},
         "[SETTINGS]\nDeleteAll=1\n[FILES]\nPC/a.mp3=1\n",
         {"PC/a.mp3"},
         "All music",
         {"PC/a.mp3"},
         {"PC/a.mp3=0"},
         {"E:\\3.mp3", "E:\\mobile\\audio\\2.mp3", "E:\\mobile\\audio\\1.mp3"}},
        {"played files leave, unplayed ones and queued ones stay",
         {"E:\\mobile\\audio\\a.mp3|2", "E:\\mobile\\audio\\B.MP3|0", "E:\\mobile\\audio\\c.mp3|5", "PC/d.mp3|1"},
         {},
         "[FILES]\nPC/a.mp3=0\nPC/b.mp3=0\nPC/c.mp3=1\nPC/d.mp3=0\n[PLACED]\nPC/a.mp3=\\mobile\\audio\\a.mp3\n"
         "PC/b.mp3=\\mobile\\audio\\b.mp3\nPC/d.mp3=\\mobile\\audio\\d.mp3\n",
         {"E:\\mobile\\audio\\B.MP3", "E:\\mobile\\audio\\c.mp3", "PC/d.mp3", "PC/c.mp3"},
         "All music",
         {"E:\\mobile\\audio\\B.MP3", "E:\\mobile\\audio\\c.mp3", "PC/d.mp3", "PC/c.mp3"},
         {"PC/a.mp3=0", "PC/b.mp3=0", "PC/c.mp3=0", "PC/d.mp3=0"},
         {"E:\\mobile\\audio\\a.mp3"}},
        {"only the recorded card file is the queued one",
         {"E:\\mobile\\audio\\01.mp3|4", "E:\\mobile\\audio\\02.mp3|1", "E:\\mobile\\audio\\02 (2).mp3|3"},
         {},
         "[FILES]\nPC/01.mp3=0\nPC/02.mp3=0\n[PLACED]\nPC/01.mp3=\\mobile\\audio\\01 (2).mp3\n"
         "PC/02.mp3=\\mobile\\audio\\02 (2).mp3\n",
         {"E:\\mobile\\audio\\01.mp3", "E:\\mobile\\audio\\02.mp3"},
         "All music",
         {"E:\\mobile\\audio\\01.mp3", "E:\\mobile\\audio\\02.mp3"},
         {"PC/01.mp3=0", "PC/02.mp3=0"},
         {"E:\\mobile\\audio\\02 (2).mp3"}},
        {"a queue file without records removes nothing",
         {"E:\\mobile\\audio\\a.mp3|2"},
         {},
         "[FILES]\nPC/a.mp3=0\n",
         {"E:\\mobile\\audio\\a.mp3"},
         "All music",
         {"E:\\mobile\\audio\\a.mp3"},
         {"PC/a.mp3=0"},
         {}},
        {"a file the tracklist holds is not added again",
         {"PC/A.mp3"},
         {},
         "[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\n",
         {"PC/A.mp3", "PC/b.mp3"},
         "All music",
         {"PC/A.mp3", "PC/b.mp3"},
         {"PC/a.mp3=1", "PC/b.mp3=0"},
         {}},
        {"a missing file is not added",
         {},
         {},
         "[FILES]\nPC/gone.mp3=1\nPC/a.mp3=1\n",
         {"PC/a.mp3"},
         "All music",
         {"PC/a.mp3"},
         {"PC/gone.mp3=0", "PC/a.mp3=0"},
         {}},
    };
}

} // namespace

// tone_ holds one MP3 made once for the whole run. card_ and pc_ are replaced in init, so every
// test function and every data row starts with empty folders. ui_ replays scripted answers and
// records what was asked and shown.
class QueueCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir tone_;
    // A unique_ptr so init can swap in a new temporary folder. Resetting it drops and removes the
    // previous one.
    std::unique_ptr<QTemporaryDir> card_;
    std::unique_ptr<QTemporaryDir> pc_;
    // Reset in init so answers left over or messages recorded by one test cannot leak into the
    // next.
    FakeUi ui_;

    // Replaces every "PC/" in the text, not only a leading one. A whole queue text with several
    // keys is expanded in one call, e.g. "PC/a.mp3=1" becomes "<pc_ folder>/a.mp3=1". The text is
    // taken by value, so the caller's string is untouched.
    QString pc(QString text) const { return text.replace("PC/", pc_->path() + '/'); }
    // Expands each element of a copy of the list and returns it, keeping the order.
    QStringList pc(QStringList texts) const
    {
        for (QString &text : texts)
            text = pc(text);
        return texts;
    }

    // "E:\\mobile\\audio\\c.mp3|5" splits into a path and "5". The path becomes FileName, and its
    // file-name part becomes Title. Without "|", parts.value(1, "0") gives a play count of 0. Only
    // the path goes through pc().
    void addRow(TrackStore &store, const QString &described) const
    {
        const QStringList parts = described.split(QLatin1Char('|'));
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Artist"},
                                                    {TrackColumn::Title, FilePaths::FileNamePart(parts.at(0))},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, "1000"},
                                                    {TrackColumn::BitRate, "128"},
                                                    {TrackColumn::FileName, pc(parts.at(0))},
                                                    {TrackColumn::PlayCounts, parts.value(1, "0")}});
    }

    // A store reset as at start-up, with `rows` in All Music and `playlists` after it.
    void fill(TrackStore &store, const QStringList &rows, const QStringList &playlists) const
    {
        // Done before any row is appended, so no playlist or row from a previous fill survives.
        ResetPlaylists(store);
        for (const QString &row : rows)
            addRow(store, row);
        // Appended after the reset's own names, so these land in slot 1 and after.
        store.PlaylistNames() << playlists;
        // Run after the rows are appended, so All Music is rebuilt to take them in.
        RebuildAllMusic(store);
    }

    // Always the same queue.brq in the computer folder, so a later call overwrites the earlier
    // queue. "PC/" is expanded before the text is written as UTF-8.
    QString writeQueue(const QByteArray &text)
    {
        const QString path = pc_->filePath("queue.brq");
        FileFixture::WriteAll(path, pc(QString::fromUtf8(text)).toUtf8());
        return path;
    }

    // Only the phone drive is set. E is the letter init maps to the card folder.
    static UploadSettings Settings()
    {
        UploadSettings settings;
        settings.phoneDrive = u'E';
        return settings;
    }

    Processed process(TrackStore &store, const QString &queue, const DriveSpaceSource &space = {})
    {
        ui_.files.push_back({queue});
        ui_.listAnswers.push_back(true);
        return ProcessQueue(
            store, ui_, Settings(), space ? space : [](QChar) { return qint64(1) << 40; }, "Open and process queue...");
    }

    // Playlist rows are row indices stored as text. Each is turned back into the FileName value of
    // that row.
    static QStringList Files(const TrackStore &store, int slot)
    {
        QStringList files;
        for (const QString &row : store.PlaylistRows(slot))
            files << store.TrackListHolder().value(TrackColumn::FileName, row.toInt());
        return files;
    }

    // Reloads the queue from disk, so it shows what processing wrote, not what the test wrote.
    // Each FILES key is rendered as key=1 when queued and key=0 otherwise, in the file's key
    // order.
    static QStringList Values(const QString &path)
    {
        QueueFile queue(path);
        queue.load();
        QStringList values;
        for (const QString &key : queue.files())
            values << key + (queue.isQueued(key) ? "=1" : "=0");
        return values;
    }

private slots:
    // Runs once before all tests. The WAV is converted by lame with the options shown, and any
    // error text it returns is shown when the conversion fails.
    void initTestCase()
    {
        QString error;
        QVERIFY(AudioFixture::WriteWav(tone_.filePath("tone.wav"), 1.0));
        QVERIFY2(AudioFixture::MakeMp3(tone_.filePath("tone.wav"), tone_.filePath("tone.mp3"), {"-b", "128"}, &error),
                 qPrintable(error));
    }

    // Runs before each test function and before each data row.
    void init()
    {
        card_ = std::make_unique<QTemporaryDir>();
        // The computer folder's name has non-ASCII letters and a space, so queue keys and dialog
        // paths must carry them intact. QTemporaryDir fills in the XXXXXX.
        pc_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/Музыка XXXXXX");
        DriveTable::Instance().setDrive(u'E', card_->path());
        // Every name gets the same MP3 bytes, so queued keys point at files that exist. a.wav
        // differs only by its extension.
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "A.mp3", "a.wav"})
            QVERIFY(QFile::copy(tone_.filePath("tone.mp3"), pc_->filePath(name)));
        // Drops answers and records from the previous test.
        ui_ = FakeUi();
    }

    void cleanup() { DriveTable::Instance().clear(); }

    // Each row has the selected playlist slot, the answers to the two questions in the order
    // asked, the name typed into the save dialog, and the bytes expected in weekly.brq. Typing
    // "weekly" without an extension still lands in weekly.brq.
    void createQueue_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<Ui::Answer>>("answers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        const auto yes = Ui::Answer::Yes;
        const auto no = Ui::Answer::No;
        QTest::newRow("All Music, Yes to both") << 0 << QList<Ui::Answer>{yes, yes} << "weekly"
                                                << QByteArray("[SETTINGS]\nPlaylist=All music\nDeleteAll=1\n"
                                                              "AddToTrackList=0\n[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\n");
        QTest::newRow("a playlist, No then Yes")
            << 1 << QList<Ui::Answer>{no, yes} << "weekly.brq"
            << QByteArray("[SETTINGS]\nPlaylist=Road\nDeleteAll=0\nAddToTrackList=1\n[FILES]\nPC/b.mp3=1\n");
        QTest::newRow("only phone files: no FILES") << 2 << QList<Ui::Answer>{no, no} << "weekly"
                                                    << QByteArray("[SETTINGS]\nPlaylist=Phone\nDeleteAll=0\n"
                                                                  "AddToTrackList=0\n");
    }

    // Row 1 of the tracklist, the card's x.mp3, is never a FILES key. The "Phone" row holds only
    // that row, so its queue has no FILES section.
    void createQueue()
    {
        QFETCH(int, selected);
        QFETCH(QList<Ui::Answer>, answers);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        TrackStore store;
        fill(store, {"PC/a.mp3", "E:\\mobile\\audio\\x.mp3", "PC/b.mp3"}, {"Road", "Phone"});
        // Road holds x.mp3 and b.mp3, so only b.mp3 reaches FILES.
        store.PlaylistRows(1) = QStringList{"1", "2"};
        store.PlaylistRows(2) = QStringList{"1"};
        store.SetSelectedPlaylist(selected);
        ui_.answers.assign(answers.begin(), answers.end());
        ui_.saveFiles.push_back(pc_->filePath(typed));

        QVERIFY(CreateQueue(store, ui_, u'E', "Create queue from current playlist..."));
        QCOMPARE(FileFixture::ReadAll(pc_->filePath("weekly.brq")), pc(QString::fromUtf8(written)).toUtf8());
        // Both questions are asked in this order for every row, whatever the answers.
        QCOMPARE(ui_.questions, QStringList({Msg(u"queue_del_all"), Msg(u"queue_add_to_tracklist")}));
        QCOMPARE(ui_.questionKinds, QList<Ui::Kind>({Ui::Kind::Confirmation, Ui::Kind::Confirmation}));
        // A notice that the queue was made, to confirm with OK: no warning.
        QCOMPARE(ui_.warnings, QStringList{Msg(u"queue_created")});
        QCOMPARE(ui_.warningKinds, QList<Ui::Kind>{Ui::Kind::Confirmation});
    }

    // Paths a queue file cannot hold are named and left out; an existing file keeps its keys.
    void createQueueLeavesOutWhatItCannotHold()
    {
        // An existing queue with a comment line and a key of its own, to show that saving into it
        // keeps both.
        const QString queue = writeQueue("; mine\n[FILES]\nPC/old.mp3=0\n");
        // A file name with '=' in it cannot be written as a key=value line.
        QVERIFY(QFile::copy(tone_.filePath("tone.mp3"), pc_->filePath("x=y.mp3")));
        TrackStore store;
        fill(store, {"PC/x=y.mp3", "PC/a.mp3"}, {});
        ui_.saveFiles.push_back(queue);
        QVERIFY(CreateQueue(store, ui_, u'E', "Create queue from current playlist..."));
        // old.mp3 keeps its 0. a.mp3 is added as queued. x=y.mp3 is left out.
        QCOMPARE(Values(queue), pc(QStringList{"PC/old.mp3=0", "PC/a.mp3=1"}));
        QVERIFY(FileFixture::ReadAll(queue).startsWith("; mine\n"));
        // The left-out paths follow the message after '\r', and this warning comes before the
        // created notice.
        QCOMPARE(ui_.warnings,
                 QStringList({Msg(u"queue_paths_left_out") + '\r' + pc("PC/x=y.mp3"), Msg(u"queue_created")}));
    }

    // Rows carry only the index into ProcessCases.
    void processQueue_data()
    {
        QTest::addColumn<int>("index");
        const QList<ProcessCase> cases = ProcessCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }

    void processQueue()
    {
        QFETCH(int, index);
        const ProcessCase c = ProcessCases().at(index);
        TrackStore store;
        fill(store, c.rows, c.playlists);
        const QString queue = writeQueue(c.queue);
        // Keys are read before processing, because the list box must show every FILES key,
        // including .txt and missing files.
        QueueFile read(queue);
        QVERIFY(read.load());
        const QStringList keys = read.files();

        const Processed processed = process(store, queue);

        // Every table case goes on to the update.
        QVERIFY(processed.runUpdate);
        QCOMPARE(ui_.lists, QList<QStringList>{keys});
        QVERIFY(ui_.warnings.isEmpty());
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), pc(c.tracklist));
        QCOMPARE(store.PlaylistNames().value(store.SelectedPlaylist()), c.selected);
        QCOMPARE(Files(store, store.SelectedPlaylist()), pc(c.selectedFiles));
        QCOMPARE(Values(queue), pc(c.files));
        QStringList toDelete;
        for (const RemovedFile &file : processed.toDelete)
            toDelete << file.path;
        // Compared as written: the expected card paths are not expanded.
        QCOMPARE(toDelete, c.toDelete);
        // Processing deletes no file itself.
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
            QVERIFY(QFile::exists(pc_->filePath(name)));
    }

    // The first run sets both keys to 0. The second run therefore finds nothing queued, and the
    // count stays 2.
    void processingTwiceAddsNothingTheSecondTime()
    {
        TrackStore store;
        fill(store, {}, {});
        const QString queue = writeQueue("[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\n");
        QVERIFY(process(store, queue).runUpdate);
        QCOMPARE(store.TrackCount(), 2);
        QVERIFY(process(store, queue).runUpdate);
        QCOMPARE(store.TrackCount(), 2);
        QCOMPARE(Files(store, 0), pc(QStringList{"PC/a.mp3", "PC/b.mp3"}));
    }

    // A file that would not fit goes back to 1 and adding stops; what was added stays.
    void theSpaceCheckStopsAdding()
    {
        TrackStore store;
        fill(store, {}, {});
        // Four queued files, with the space check answering three times before adding stops.
        const QString queue = writeQueue("[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\nPC/c.mp3=1\nPC/d.mp3=1\n");
        QList<qint64> asked;
        // Room for the first two files and the database, not for a third.
        const DriveSpaceSource space = [&](QChar drive) {
            // Records each drive asked about.
            asked << qint64(drive.unicode());
            // The first two calls report 2^40 bytes, and the third reports 1000, which is too
            // little for c.mp3.
            return asked.size() <= 2 ? qint64(1) << 40 : qint64(1000);
        };
        QVERIFY(process(store, queue, space).runUpdate);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), pc(QStringList{"PC/a.mp3", "PC/b.mp3"}));
        QCOMPARE(Files(store, 0), pc(QStringList{"PC/a.mp3", "PC/b.mp3"}));
        // c.mp3 goes back to 1, and d.mp3 is never tried, so it stays 1.
        QCOMPARE(Values(queue), pc(QStringList{"PC/a.mp3=0", "PC/b.mp3=0", "PC/c.mp3=1", "PC/d.mp3=1"}));
        // The log names the skipped file with the message key as it is spelled.
        QVERIFY(ui_.log.contains(MsgWith(u"skeeping_file", pc("PC/c.mp3"))));
    }

    // Nothing changes when the queue cannot be used; the message says why.
    void unusableQueuesChangeNothing_data()
    {
        // For the empty case no file is written, and a path that does not exist is used instead.
        QTest::addColumn<QByteArray>("queue"); // empty: no such file
        QTest::addColumn<int>("playlists");    // playlists after All Music
        QTest::addColumn<QString>("message");
        QTest::newRow("no such file") << QByteArray() << 0 << "queue_unreadable";
        QTest::newRow("no FILES") << QByteArray("[SETTINGS]\nDeleteAll=1\n") << 0 << "queue_empty";
        QTest::newRow("an empty FILES section")
            << QByteArray("[SETTINGS]\nDeleteAll=1\n[FILES]\n") << 0 << "queue_empty";
        // With 100 named playlists after All Music, the queue's new playlist "New" has no slot to
        // go into.
        QTest::newRow("no room for the playlist")
            << QByteArray("[SETTINGS]\nDeleteAll=1\nPlaylist=New\n[FILES]\nPC/a.mp3=1\n") << 100
            << "queue_no_playlist_room";
    }

    // Fills the store with one card row and one computer row, plus the requested number of
    // playlists.
    void unusableQueuesChangeNothing()
    {
        QFETCH(QByteArray, queue);
        QFETCH(int, playlists);
        QFETCH(QString, message);
        TrackStore store;
        QStringList names;
        for (int i = 1; i <= playlists; ++i)
            names << QString::number(i);
        fill(store, {"E:\\mobile\\audio\\x.mp3|3", "PC/a.mp3"}, names);
        const QString path = queue.isEmpty() ? pc_->filePath("none.brq") : writeQueue(queue);
        // A copy taken before processing, to show that nothing in the store changed.
        const TrackStore before = store;

        const Processed processed = process(store, path);

        QVERIFY(!processed.runUpdate);
        QVERIFY(processed.toDelete.empty());
        QCOMPARE(ui_.warnings.size(), 1);
        // Only the text before the first "%s" placeholder is compared, since the rest is filled
        // with details.
        const QString expected = Msg(message).section("%s", 0, 0);
        QVERIFY2(ui_.warnings.first().startsWith(expected), qPrintable(ui_.warnings.first()));
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName),
                 before.TrackListHolder().column(TrackColumn::FileName));
        QCOMPARE(store.PlaylistNames(), before.PlaylistNames());
        // The queue file's bytes are unchanged. For the missing file, ReadAll is expected to give
        // nothing.
        QCOMPARE(FileFixture::ReadAll(path), queue.isEmpty() ? QByteArray() : pc(QString::fromUtf8(queue)).toUtf8());
    }

    // Before anything changes, one box says what the processing will do (with DeleteAll, delete
    // every track from the phone first; then add the queued files to the queue's playlist) above
    // the queue's files. Cancel changes nothing: no row, playlist or queue file.
    void theBoxSaysWhatHappensAndCancelChangesNothing_data()
    {
        // The box text expected for a queue with DeleteAll and for one without it.
        QTest::addColumn<QByteArray>("queue");
        QTest::addColumn<QString>("question");
        QTest::newRow("delete all") << QByteArray("[SETTINGS]\nPlaylist=Gym\nDeleteAll=1\n[FILES]\nPC/a.mp3=1\n"
                                                  "PC/b.mp3=1\n")
                                    << "First every track is deleted from the phone (DeleteAll=1): its files go once "
                                       "the update has written the new database. The queued files below that are not "
                                       "in the tracklist yet are added to the playlist \"Gym\" and go to the phone "
                                       "with the update that follows. OK goes on; Cancel changes nothing.";
        QTest::newRow("add only") << QByteArray("[FILES]\nPC/a.mp3=1\nPC/b.mp3=1\n")
                                  << "The queued files below that are not in the tracklist yet are added to the "
                                     "playlist \"All music\" and go to the phone with the update that follows. OK "
                                     "goes on; Cancel changes nothing.";
    }

    void theBoxSaysWhatHappensAndCancelChangesNothing()
    {
        QFETCH(QByteArray, queue);
        QFETCH(QString, question);
        TrackStore store;
        fill(store, {"E:\\mobile\\audio\\x.mp3|3", "PC/c.mp3"}, {"Mix"});
        const TrackStore before = store;
        const QString path = writeQueue(queue);
        // Read back after writing, so the comparison uses the expanded bytes.
        const QByteArray bytes = FileFixture::ReadAll(path);

        // Only the file answer is queued and no list answer, so the box is not confirmed.
        ui_.files.push_back({path});
        const Processed processed = ProcessQueue(
            store, ui_, Settings(), [](QChar) { return qint64(1) << 40; }, "Open and process queue...");

        // One box is shown, with the expected text and the queue's two keys below it.
        QCOMPARE(ui_.listQuestions, QStringList{question});
        QCOMPARE(ui_.lists, QList<QStringList>{pc(QStringList{"PC/a.mp3", "PC/b.mp3"})});
        QVERIFY(!processed.runUpdate);
        QVERIFY(processed.toDelete.empty());
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName),
                 before.TrackListHolder().column(TrackColumn::FileName));
        QCOMPARE(store.PlaylistNames(), before.PlaylistNames());
        QCOMPARE(store.PlaylistRows(0), before.PlaylistRows(0));
        QCOMPARE(store.SelectedPlaylist(), before.SelectedPlaylist());
        // Cancelling leaves the queue file byte for byte as written.
        QCOMPARE(FileFixture::ReadAll(path), bytes);
        QVERIFY(ui_.warnings.isEmpty());
    }

    // A queue with DeleteAll on a card that cannot be reached.
    void noCardChangesNothing()
    {
        TrackStore store;
        fill(store, {"E:\\mobile\\audio\\x.mp3|3"}, {});
        // Cleared after fill, so drive E no longer maps to a folder.
        DriveTable::Instance().clear();
        const Processed processed = process(store, writeQueue("[SETTINGS]\nDeleteAll=1\n[FILES]\nPC/a.mp3=1\n"));
        QVERIFY(!processed.runUpdate);
        QCOMPARE(ui_.warnings, QStringList{MsgWith(u"card_unreachable_update", "E")});
        QCOMPARE(store.TrackCount(), 1);
        // The queued file answer is still unused, which shows the dialog never opened.
        QCOMPARE(ui_.files.size(), size_t(1)); // no dialog
    }

    // A card read with its Play Counts file: the played track's row leaves at processing and its
    // file once DeletePlayedFiles runs; the unplayed one stays on the card.
    void playedFilesFromTheCardsPlayCounts()
    {
        // A phone database with two card tracks, each with a real file on the card.
        TrackStore written;
        for (const char *name : {"a.mp3", "b.mp3"}) {
            PhoneDbFixture::AddRow(
                written, {"Artist", name, "LP", "0:01", "1000", QString("E:\\mobile\\audio\\") + name, "128"});
            FileFixture::WriteAll(card_->filePath(QString("mobile/audio/") + name), "on the card");
        }
        PhoneDbFixture::SetPlaylists(written, {{"All music", "0,1"}});
        // Written where DatabasePath(u'E') points on the card folder, with the Play Counts file
        // beside it.
        FileFixture::WriteAll(HostPath(DatabasePath(u'E')), PhoneDbFixture::Build(written));
        FileFixture::WriteAll(HostPath(PlayCountsPath(DatabasePath(u'E'))),
                              PhoneDbFixture::PlayCountsFile(16, 2, {4, 0}));
        TrackStore store;
        fill(store, {}, {});
        // Names are cleared so only those loaded from the card's database remain.
        store.PlaylistNames().clear();
        QVERIFY(LoadPhoneDatabase(store, ui_, DatabasePath(u'E'), u'E').ok());
        // The counts come from the Play Counts file: 4 for a.mp3 and 0 for b.mp3.
        QCOMPARE(store.TrackListHolder().column(TrackColumn::PlayCounts), QStringList({"4", "0"}));

        // Both tracks have PLACED records. a.mp3 has been played, so it leaves, and b.mp3 has not,
        // so it stays.
        const Processed processed = process(store, writeQueue("[FILES]\nPC/a.mp3=0\nPC/b.mp3=0\n[PLACED]\n"
                                                              "PC/a.mp3=\\mobile\\audio\\a.mp3\n"
                                                              "PC/b.mp3=\\mobile\\audio\\b.mp3\n"));
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName), QStringList{"E:\\mobile\\audio\\b.mp3"});
        QCOMPARE(processed.toDelete.size(), size_t(1));
        // Processing only lists the file. It is still on the card until DeletePlayedFiles runs.
        QVERIFY(QFile::exists(card_->filePath("mobile/audio/a.mp3")));

        DeletePlayedFiles(store, ui_, processed.toDelete);
        QVERIFY(!QFile::exists(card_->filePath("mobile/audio/a.mp3")));
        QVERIFY(QFile::exists(card_->filePath("mobile/audio/b.mp3")));
        QCOMPARE(store.TrackCount(), 1);
    }

    // A file a row names again is kept; one that cannot be deleted is named and its row returns.
    void deletingAfterTheUpdate()
    {
        // A current copy that the store's row names.
        FileFixture::WriteAll(card_->filePath("mobile/audio/again.mp3"), "new copy");
        // Writing inside stuck.mp3 makes it a folder, so it cannot be deleted as a file.
        FileFixture::WriteAll(card_->filePath("mobile/audio/stuck.mp3/inside"), "a folder in the way");
        FileFixture::WriteAll(card_->filePath("mobile/audio/played.mp3"), "played");
        TrackStore store;
        // The row names again.mp3 in lower case, while the removed list has Again.mp3. The file is
        // kept all the same.
        fill(store, {"E:\\mobile\\audio\\again.mp3"}, {});
        TrackStore removed;
        fill(removed,
             {"E:\\mobile\\audio\\Again.mp3", "E:\\mobile\\audio\\stuck.mp3|7", "E:\\mobile\\audio\\played.mp3",
              "E:\\mobile\\audio\\never there.mp3"},
             {});
        std::vector<RemovedFile> files;
        // Only the path is filled in. Rows without a saved row have nothing to restore.
        for (int row = 0; row < removed.TrackCount(); ++row)
            files.push_back({removed.TrackListHolder().value(TrackColumn::FileName, row), {}});
        // Only stuck.mp3 carries a row to put back when its deletion fails.
        files[1].row = {{TrackColumn::FileName, "E:\\mobile\\audio\\stuck.mp3"}, {TrackColumn::PlayCounts, "7"}};

        DeletePlayedFiles(store, ui_, files);

        QVERIFY(QFile::exists(card_->filePath("mobile/audio/again.mp3")));
        QVERIFY(!QFile::exists(card_->filePath("mobile/audio/played.mp3")));
        // Only stuck.mp3 is logged. "never there.mp3", which has no file, adds no entry.
        QCOMPARE(ui_.log, QStringList{MsgWith(u"queue_not_deleted", "E:\\mobile\\audio\\stuck.mp3")});
        QCOMPARE(store.TrackListHolder().column(TrackColumn::FileName),
                 QStringList({"E:\\mobile\\audio\\again.mp3", "E:\\mobile\\audio\\stuck.mp3"}));
        // The restored row brings back its play count of 7.
        QCOMPARE(store.TrackListHolder().value(TrackColumn::PlayCounts, 1), "7");
        // All Music takes in the returned row after again.mp3.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1"}));
    }
};

// Registers the test class with the test runner. moc's output is included for the Q_OBJECT class
// defined in this file.
BRINDLE_TEST(QueueCommandsTest)
#include "QueueCommandsTest.moc"
