/*
 * Checks that ExecutablePath::Resolve turns a program setting into the path that starting it would
 * use, or into an empty string, and that Exists agrees with it. initTestCase creates, in one
 * temporary folder, an executable whose name has a space and a file that is not executable. Each
 * data row is resolved with drive T mapped to that folder. cleanup empties the drive table after
 * each row.
 */
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "platform/ExecutablePath.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class ExecutablePathTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes a shell line to a file in the temporary folder and gives it owner read and write,
    // plus owner execute when asked. Returns the full path.
    QString makeFile(const QString &name, bool executable)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        // Only owner bits are set, so group and others get no permissions.
        auto permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        makeFile("my tool", true);
        makeFile("notes.txt", false);
    }

    void cleanup() { DriveTable::Instance().clear(); }

    void resolvesAsStartingWould_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");

        const QString tool = dir_.filePath("my tool");
        // The expected result comes from QStandardPaths::findExecutable, so this row follows the
        // PATH of the machine running the test.
        QTest::newRow("bare name on the PATH") << "sh" << QStandardPaths::findExecutable("sh");
        QTest::newRow("bare name not on the PATH") << "brindle-no-such-program"
                                                   << "";
        QTest::newRow("absolute path with a space") << tool << tool;
        // Blanks around the setting and the double quotes are removed before the lookup.
        QTest::newRow("quoted and padded") << "  \"" + tool + "\" " << tool;
        // A file that exists but lacks execute permission resolves to empty, as does a folder.
        QTest::newRow("file that is not executable") << dir_.filePath("notes.txt") << "";
        QTest::newRow("missing file") << dir_.filePath("lame") << "";
        QTest::newRow("a folder") << dir_.path() << "";
        QTest::newRow("empty") << ""
                               << "";
        // "T:" works only because the test body maps it to dir_ before each resolve.
        QTest::newRow("drive path mapped through the table") << "T:\\my tool" << tool;
        QTest::newRow("drive letter not assigned") << "Q:\\lame.exe"
                                                   << "";
    }

    void resolvesAsStartingWould()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        // The mapping is set again for every row because cleanup clears the table after each row.
        DriveTable::Instance().setDrive('T', dir_.path());
        QCOMPARE(ExecutablePath::Resolve(setting), expected);
        // Exists must be true exactly when Resolve returns a non-empty path.
        QCOMPARE(ExecutablePath::Exists(setting), !expected.isEmpty());
    }
};

BRINDLE_TEST(ExecutablePathTest)
#include "ExecutablePathTest.moc"
