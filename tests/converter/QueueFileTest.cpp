// The queue file format: which paths it can hold, the extension, and what it reads back.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "converter/QueueFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Each slot with a _data twin runs once per row the twin adds, and QFETCH reads that row's columns
// by name.
class QueueFileTest : public QObject
{
    Q_OBJECT

private slots:
    // A path is refused when it holds '=' or a line break anywhere, starts with '[', ';' or '#',
    // has a blank at either end, or is empty; in the saved file each path is a key before '=' on a
    // line of its own (see roundTrip).
    void pathsItCanHold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("holds");
        QTest::newRow("plain") << "/home/ann/Music/a.mp3" << true;
        QTest::newRow("blanks and Cyrillic inside") << "/home/ann/Музыка/Ёлка и ель.mp3" << true;
        QTest::newRow("drive form") << "C:\\Music\\a.mp3" << true;
        // Brackets and a semicolon are held when neither is the first character, unlike the
        // "starts with" rows below.
        QTest::newRow("brackets and semicolon inside") << "/m/[live]; take 2.mp3" << true;
        QTest::newRow("equals sign") << "/m/a=b.mp3" << false;
        QTest::newRow("line feed") << "/m/a\nb.mp3" << false;
        QTest::newRow("carriage return") << "/m/a\rb.mp3" << false;
        QTest::newRow("starts with [") << "[m]/a.mp3" << false;
        QTest::newRow("starts with ;") << ";m/a.mp3" << false;
        QTest::newRow("starts with #") << "#m/a.mp3" << false;
        QTest::newRow("blank at the start") << " /m/a.mp3" << false;
        QTest::newRow("blank at the end") << "/m/a.mp3 " << false;
        QTest::newRow("empty") << "" << false;
    }

    void pathsItCanHold()
    {
        QFETCH(QString, path);
        QFETCH(bool, holds);
        QCOMPARE(QueueFile::CanHoldPath(path), holds);
        if (!holds)
            return;
        // What it can hold reads back as the same key.
        QueueFile queue(QString{});
        queue.setQueued(path, true);
        // The key comes back exactly as given, with its blanks, backslashes and letters unchanged.
        QCOMPARE(queue.files(), QStringList{path});
        QVERIFY(queue.isQueued(path));
    }

    // '.brq' is added only when the last part of the path has no extension: a dot in a folder name
    // does not count, and a name already ending in '.brq' or another extension is left as typed.
    void extensionIsAddedToANameWithoutOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("no extension") << "/q/weekly"
                                      << "/q/weekly.brq";
        QTest::newRow("dot in a folder name") << "/q.d/weekly"
                                              << "/q.d/weekly.brq";
        QTest::newRow(".brq") << "/q/weekly.brq"
                              << "/q/weekly.brq";
        QTest::newRow("another extension") << "/q/weekly.txt"
                                           << "/q/weekly.txt";
    }

    void extensionIsAddedToANameWithoutOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QCOMPARE(QueueFile::WithExtension(typed), path);
    }

    // Written and read back: the settings, and the files in order with their values; keys that
    // differ in letter case are two files. Missing keys read as their defaults.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("q.brq");
        {
            // The file does not exist yet, but load() still succeeds and leaves the defaults: the
            // playlist is the fallback passed in, deleteAll is off and addToTrackList is on.
            QueueFile queue(path);
            QVERIFY(queue.load());
            QCOMPARE(queue.playlist("All music"), "All music");
            QCOMPARE(queue.deleteAll(), false);
            QCOMPARE(queue.addToTrackList(), true);
            queue.setPlaylist("Дорога");
            queue.setDeleteAll(true);
            queue.setAddToTrackList(false);
            // Files keep the order they were set in, not a sorted one, and 'B.mp3' and 'b.mp3'
            // stay two keys; a file set to false is still listed and is saved as '=0'.
            queue.setQueued("/m/B.mp3", true);
            queue.setQueued("/m/a.mp3", false);
            queue.setQueued("/m/b.mp3", true);
            QVERIFY(queue.save());
        }
        // The inner braces end the first queue before this read, so these bytes are only what
        // save() wrote: settings first, with booleans as 1 and 0.
        QCOMPARE(FileFixture::ReadAll(path), QByteArray("[SETTINGS]\nPlaylist=Дорога\nDeleteAll=1\nAddToTrackList=0\n"
                                                        "[FILES]\n/m/B.mp3=1\n/m/a.mp3=0\n/m/b.mp3=1\n"));
        QueueFile queue(path);
        QVERIFY(queue.load());
        QCOMPARE(queue.playlist("All music"), "Дорога");
        QVERIFY(queue.deleteAll());
        QVERIFY(!queue.addToTrackList());
        QCOMPARE(queue.files(), QStringList({"/m/B.mp3", "/m/a.mp3", "/m/b.mp3"}));
        QVERIFY(queue.isQueued("/m/B.mp3"));
        // A listed file saved as 0 reads back as not queued.
        QVERIFY(!queue.isQueued("/m/a.mp3"));
        QVERIFY(!queue.isQueued("/M/A.MP3"));
    }

    // A queue file of one line of 100 MB is refused unread, and no save replaces it.
    void aHugeFileIsRefusedAndKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.brq");
        // 100 << 20 is 104,857,600 bytes, and the readable first entry lies inside them, so the
        // refusal below comes from the size alone.
        FileFixture::WriteAll(path, "[FILES]\n/m/a.mp3=1\n/m/");
        QVERIFY(QFile::resize(path, 100 << 20)); // sparse: the last line runs on in zeros
        QueueFile queue(path);
        QVERIFY(!queue.load());
        QVERIFY2(queue.error().contains("larger than"), qPrintable(queue.error()));
        // Nothing of that readable first entry is kept after the refusal.
        QVERIFY(queue.files().isEmpty());
        queue.setQueued("/m/a.mp3", false);
        // After a refused load, save() fails too, so the file keeps its full size.
        QVERIFY(!queue.save());
        QCOMPARE(QFileInfo(path).size(), qint64(100 << 20));
    }
};

BRINDLE_TEST(QueueFileTest)
#include "QueueFileTest.moc"
