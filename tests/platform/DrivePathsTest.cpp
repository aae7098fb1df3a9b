// Program paths to host paths, file-name helpers and atomic writes.

#include "common/TestRegistry.h"

#include "platform/AtomicFile.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Each test function checks one group: the FilePaths helpers, the DriveTable mapping between
// program paths and host paths, and AtomicFile::Write.
class DrivePathsTest : public QObject
{
    Q_OBJECT

private slots:
    // DriveTable is one shared instance, so clearing it after every test function keeps drives set
    // in hostPaths from changing the results of other tests.
    void cleanup() { DriveTable::Instance().clear(); }

    // Each row gives a path and what the helpers must take from it: the name after the last
    // separator, the folder with its trailing separator, the extension with its dot and letter
    // case, and the drive as letter plus colon or empty.
    void fileNameHelpers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("drive");
        QTest::newRow("card path") << "E:\\mobile\\audio\\Song.MP3"
                                   << "Song.MP3"
                                   << "E:\\mobile\\audio\\"
                                   << ".MP3"
                                   << "E:";
        QTest::newRow("host path") << "/home/ann/Музыка/a b.m4a"
                                   << "a b.m4a"
                                   << "/home/ann/Музыка/"
                                   << ".m4a"
                                   << "";
        // Both '/' and '\' count as separators, and the folder part keeps them as they were
        // written.
        QTest::newRow("mixed separators") << "E:\\x/y\\z.mp3"
                                          << "z.mp3"
                                          << "E:\\x/y\\"
                                          << ".mp3"
                                          << "E:";
        // The extension is taken only from the name after the last separator, so the dot in "v1.0"
        // gives none.
        QTest::newRow("dot in a folder") << "/music/v1.0/track"
                                         << "track"
                                         << "/music/v1.0/"
                                         << ""
                                         << "";
        // "c:" with no backslash still counts as both folder and drive, and the drive keeps its
        // lower case.
        QTest::newRow("drive root") << "c:temp.wav"
                                    << "temp.wav"
                                    << "c:"
                                    << ".wav"
                                    << "c:";
        QTest::newRow("bare name") << "lame"
                                   << "lame"
                                   << ""
                                   << ""
                                   << "";
    }

    void fileNameHelpers()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, extension);
        QFETCH(QString, drive);
        QCOMPARE(FilePaths::FileNamePart(path), name);
        QCOMPARE(FilePaths::FolderPart(path), folder);
        QCOMPARE(FilePaths::Extension(path), extension);
        // LowerExtension must equal Extension lower-cased, so ".MP3" gives ".mp3".
        QCOMPARE(FilePaths::LowerExtension(path), extension.toLower());
        QCOMPARE(FilePaths::DrivePart(path), drive);
    }

    void onDriveAndTrailingBackslash()
    {
        // The drive letter matches in either case; a leading '/' makes "/e:/..." a host path
        // rather than a drive path.
        QVERIFY(FilePaths::IsOnDrive("e:\\a.mp3", u'E'));
        QVERIFY(!FilePaths::IsOnDrive("F:\\a.mp3", u'E'));
        QVERIFY(!FilePaths::IsOnDrive("/e:/a.mp3", u'E'));
        // The backslash is added only when it is missing, so a second call changes nothing.
        QCOMPARE(FilePaths::WithTrailingBackslash("\\mobile"), QStringLiteral("\\mobile\\"));
        QCOMPARE(FilePaths::WithTrailingBackslash("\\mobile\\"), QStringLiteral("\\mobile\\"));
        // Only the extension of the name is replaced; the dot in the folder "a.b" is left alone.
        QCOMPARE(FilePaths::ChangeExtension("E:\\a.b\\song.m4a", ".mp3"), QStringLiteral("E:\\a.b\\song.mp3"));
    }

    void hostPaths()
    {
        QTemporaryDir card;
        DriveTable &drives = DriveTable::Instance();
        // The drive is set with a lower-case 'e' and looked up below as 'E', so letters match in
        // either case; the host root is given with a trailing '/'.
        drives.setDrive(u'e', card.path() + "/");
        // After the drive root, each backslash becomes '/', and non-ASCII names are kept as
        // written.
        QCOMPARE(HostPath("E:\\mobile\\audio\\Трек 1.mp3"), card.path() + "/mobile/audio/Трек 1.mp3");
        QCOMPARE(HostPath("e:\\"), card.path() + "/");
        // A bare "E:" maps to the root without its trailing '/', while "e:\" keeps it.
        QCOMPARE(HostPath("E:"), card.path());
        QCOMPARE(HostPath("/home/ann/a.mp3"), QStringLiteral("/home/ann/a.mp3"));
        // Paths with no drive are returned unchanged; a drive missing from the table gives an
        // empty string.
        QCOMPARE(HostPath("F:\\a.mp3"), QString()); // no such drive
        // programPath maps the other way: a host path under the root becomes a backslash path on
        // that drive, and a path outside the root gives empty.
        QCOMPARE(drives.programPath(u'E', card.path() + "/mobile/a.mp3"), QStringLiteral("E:\\mobile\\a.mp3"));
        QCOMPARE(drives.programPath(u'E', "/elsewhere/a.mp3"), QString());
        // Drive C is the work folder unless the table names it.
        QVERIFY(!HostPath("c:\\temp.wav").isEmpty());
        // Before the table names C, "C:\" still resolves to an existing folder.
        QVERIFY(QFileInfo(HostPath("C:\\")).isDir());
        // Once the table names C, that entry takes precedence over the default folder.
        drives.setDrive(u'C', card.path(), DriveType::Fixed);
        QCOMPARE(HostPath("c:\\temp.wav"), card.path() + "/temp.wav");
    }

    // The shorter second write must leave exactly "second", with no tail of the longer first
    // content, and the folder must hold only the target, with no temporary file beside it.
    void atomicWriteReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("файл");
        QVERIFY(AtomicFile::Write(path, "first, longer content"));
        QVERIFY(AtomicFile::Write(path, "second"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"файл"});
    }

    // A parent path that is a plain file makes the write fail. The error text must name the
    // target, and the folder must hold only the blocking file, with no temporary left behind.
    void atomicWriteFailureIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(AtomicFile::Write(dir.filePath("plain"), "a file, not a folder"));
        QString error;
        QVERIFY(!AtomicFile::Write(dir.filePath("plain/db"), "x", &error));
        QVERIFY2(error.contains("plain/db"), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"plain"});
    }
};

// The moc include that follows is needed because this Q_OBJECT class is declared in the .cpp file.
BRINDLE_TEST(DrivePathsTest)
#include "DrivePathsTest.moc"
