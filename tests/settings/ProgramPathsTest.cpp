/*
 * Checks how the program picks the folder for its files and how [Drives] lines become DriveTable
 * entries. ChooseProgramFolder is given temporary folders arranged to be writable or not and
 * installed-looking or not, and every expected answer ends in '/'. Each drive row loads one line
 * into a fresh IniFile and the cleared DriveTable. It then compares the count Load returns, the
 * letter's root and its type. cleanup clears the table again after each test.
 */
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "settings/DriveSection.h"
#include "settings/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ProgramPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DriveTable::Instance().clear(); }

    void theProgramFolderIsTheExecutablesWhenWritable()
    {
        // Both folders exist and the executable's folder may be written, so it is chosen, with '/'
        // appended.
        QTemporaryDir executable;
        QTemporaryDir data;
        QCOMPARE(ProgramPaths::ChooseProgramFolder(executable.path(), data.filePath("Brindle")),
                 executable.path() + '/');
    }

    void otherwiseThePerUserDataFolder()
    {
        QTemporaryDir dir;
        // A plain file stands where the executable's folder would start, so plain/bin can be
        // neither made nor written.
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Not a folder that can be written (a file stands where the folder would be).
        const QString chosen =
            ProgramPaths::ChooseProgramFolder(dir.filePath("plain/bin"), dir.filePath("data/Brindle"));
        QCOMPARE(chosen, dir.filePath("data/Brindle") + '/');
        // The per-user folder did not exist before; choosing it also creates it.
        QVERIFY(QFileInfo(chosen).isDir());
    }

    // An installed program (its bin folder with share/brindle beside it) keeps its files in the
    // per-user data folder even when it may write to its bin folder (root, or a prefix in the
    // home folder); a program in any other writable folder is portable and keeps them there.
    void installedProgramsUseTheDataFolder_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("shared"); // a folder made beside it, or empty
        QTest::addColumn<bool>("dataFolder");
        // Rows: the executable folder and the share folder, both relative to the temporary folder,
        // and whether the per-user folder is expected.
        QTest::newRow("installed, writable") << "prefix/bin"
                                             << "prefix/share/brindle" << true;
        QTest::newRow("bin of a portable copy") << "portable/bin"
                                                << "" << false;
        // A share folder for another name beside bin does not make the program installed.
        QTest::newRow("build folder") << "build/bin"
                                      << "build/share/other" << false;
        // The share folder sits beside tools just as it would beside bin, so the bin name itself
        // is what counts.
        QTest::newRow("not a bin folder") << "tools"
                                          << "share/brindle" << false;
    }

    void installedProgramsUseTheDataFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, shared);
        QFETCH(bool, dataFolder);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(executable)));
        if (!shared.isEmpty())
            QVERIFY(QDir().mkpath(dir.filePath(shared)));
        const QString data = dir.filePath("data/Brindle");
        QCOMPARE(ProgramPaths::ChooseProgramFolder(dir.filePath(executable), data),
                 (dataFolder ? data : dir.filePath(executable)) + '/');
    }

    void settingsFileLivesInTheProgramFolder()
    {
        // The data folder is given without a trailing '/' and the install folder with one; both
        // come out with exactly one.
        const ProgramPaths paths = ProgramPaths::ForFolders("/data/brindle", "/opt/brindle/bin/");
        QCOMPARE(paths.settingsFile(), QStringLiteral("/data/brindle/brindle.ini"));
        QCOMPARE(paths.installFolder, QStringLiteral("/opt/brindle/bin/"));
        QCOMPARE(paths.dataFolder, QStringLiteral("/data/brindle/"));
    }

    void drivesSectionEntries_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("type");

        QTest::newRow("card") << QByteArray("E=/media/ann/CARD") << QChar('E') << "/media/ann/CARD"
                              << int(DriveType::Removable);
        // The line is trimmed, the letter upper-cased and the root's trailing '/' dropped.
        QTest::newRow("lower-case letter, trailing slash, blanks")
            << QByteArray(" f = /mnt/phone/ ") << QChar('F') << "/mnt/phone" << int(DriveType::Removable);
        QTest::newRow("folder with spaces and Cyrillic") << QByteArray("G=/media/ann/Моя карта") << QChar('G')
                                                         << "/media/ann/Моя карта" << int(DriveType::Removable);
        // A leading ~ stands for the home folder.
        QTest::newRow("home folder") << QByteArray("H=~/Phone") << QChar('H') << QDir::homePath() + "/Phone"
                                     << int(DriveType::Removable);
        // C is typed Fixed; every other accepted letter in these rows is Removable.
        QTest::newRow("work folder C is fixed")
            << QByteArray("C=/tmp/work") << QChar('C') << "/tmp/work" << int(DriveType::Fixed);
        // Skipped lines: Load counts 0, the root stays empty, and -1 marks that there is no type
        // to check.
        QTest::newRow("floppy letter skipped") << QByteArray("A=/media/floppy") << QChar('A') << "" << -1;
        QTest::newRow("empty value skipped") << QByteArray("E=") << QChar('E') << "" << -1;
        QTest::newRow("not a letter") << QByteArray("EE=/x") << QChar('E') << "" << -1;
    }

    void drivesSectionEntries()
    {
        QFETCH(QByteArray, line);
        QFETCH(QChar, letter);
        QFETCH(QString, root);
        QFETCH(int, type);
        IniFile ini;
        ini.setBytes("[Drives]\n" + line + "\n");
        DriveTable &table = DriveTable::Instance();
        table.clear();
        QCOMPARE(DriveSection::Load(ini, table), root.isEmpty() ? 0 : 1);
        // For letter C an empty expected root compares C with its own current root, so only other
        // skipped letters must map to nothing.
        QCOMPARE(table.root(letter), root.isEmpty() && letter == 'C' ? table.root('C') : root);
        // Skipped lines add no drive for their letter, so their -1 type is never compared.
        for (const auto &drive : table.drives()) {
            if (drive.letter == letter)
                QCOMPARE(int(drive.type), type);
        }
    }
};

BRINDLE_TEST(ProgramPathsTest)
#include "ProgramPathsTest.moc"
