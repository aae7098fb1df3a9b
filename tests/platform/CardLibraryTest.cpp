// The card library: the built-in probe over the drive table, and a CardProbe library from the
// program folder when it really exports both functions.

#include "common/TestRegistry.h"

#include "platform/CardLibrary.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class CardLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // DriveTable is a single shared instance. Clearing it after each test keeps one case's drive
    // letters from reaching the next.
    void cleanup() { DriveTable::Instance().clear(); }

    // `connected` is what connect(0) should return. A card counts only on a removable drive other
    // than C that holds the control folder inside its parent folder, or a mobile folder. Folder
    // names match in any letter case.
    void builtInProbe_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<DriveType>("type");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<int>("connected");
        QTest::newRow("iTunes control, any case")
            << QStringList{"ITUNES/iTunes_Control"} << DriveType::Removable << QChar(u'F') << 1;
        QTest::newRow("mobile folder") << QStringList{"Mobile"} << DriveType::Removable << QChar(u'g') << 1;
        QTest::newRow("iTunes without its control folder")
            << QStringList{"iTunes/Music"} << DriveType::Removable << QChar(u'F') << 0;
        QTest::newRow("fixed drive") << QStringList{"iTunes/iTunes_Control", "mobile"} << DriveType::Fixed
                                     << QChar(u'F') << 0;
        QTest::newRow("network drive") << QStringList{"iTunes/iTunes_Control", "mobile"} << DriveType::Network
                                       << QChar(u'F') << 0;
        QTest::newRow("drive C") << QStringList{"mobile"} << DriveType::Removable << QChar(u'C') << 0;
        QTest::newRow("empty card") << QStringList() << DriveType::Removable << QChar(u'F') << 0;
    }

    void builtInProbe()
    {
        QFETCH(QStringList, folders);
        QFETCH(DriveType, type);
        QFETCH(QChar, letter);
        QFETCH(int, connected);
        QTemporaryDir card;
        for (const QString &folder : folders)
            QVERIFY(QDir(card.path()).mkpath(folder));
        // Drive E is removable but has no phone folders. The probe must therefore pick the card's
        // own letter, not simply the first removable drive.
        QTemporaryDir other; // a second removable drive without phone folders
        DriveTable::Instance().setDrive(u'E', other.path());
        DriveTable::Instance().setDrive(letter, card.path(), type);

        // No mount list is supplied, so the result rests only on the drive table entries set
        // above.
        BuiltInCardProbe probe(DriveTable::Instance(), {});
        QCOMPARE(int(probe.connect(0)), connected);
        // disk() reports the letter in upper case even for the row mounted as 'g'.
        if (connected == 1)
            QCOMPARE(probe.disk('0'), char(letter.toUpper().unicode()));
    }

    void builtInProbeFollowsMounts()
    {
        QTemporaryDir card;
        QVERIFY(QDir(card.path()).mkpath("mobile"));
        // The fixed root volume is passed over, and the removable card is reported as drive D.
        QList<Volume> mounted{{"/", "", DriveType::Fixed}, {card.path(), "CARD", DriveType::Removable}};
        BuiltInCardProbe probe(DriveTable::Instance(), [&mounted] { return mounted; });
        QCOMPARE(int(probe.connect(0)), 1);
        QCOMPARE(probe.disk('0'), 'D');
        mounted.removeLast(); // the card is pulled
        // Once the mount list no longer holds the card, connect fails and D's root in the drive
        // table becomes an empty string.
        QCOMPARE(int(probe.connect(0)), 0);
        QCOMPARE(DriveTable::Instance().root(u'D'), QString());
    }

    void opensLibrary_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("builtIn");
        // A library exporting both functions replaces the built-in probe. One that lacks its own
        // connect, or a missing library or folder, falls back to the built-in probe.
        QTest::newRow("library with both functions") << QString(BRINDLE_TEST_CARDPROBE_DIR) << false;
        QTest::newRow("library without its own connect") << QString(BRINDLE_TEST_CARDPROBE_DISK_ONLY_DIR) << true;
        QTest::newRow("no library") << QString("$EMPTY") << true;
        QTest::newRow("no program folder") << QString() << true;
    }

    void opensLibrary()
    {
        QFETCH(QString, folder);
        QFETCH(bool, builtIn);
        QTemporaryDir empty;
        // Data rows are built before any folder exists, so the empty folder's path takes the place
        // of the marker at run time.
        folder.replace("$EMPTY", empty.path());
        QTemporaryDir card;
        QVERIFY(QDir(card.path()).mkpath("mobile"));
        DriveTable::Instance().setDrive(u'H', card.path());

        const std::unique_ptr<CardLibrary> library = OpenCardLibrary(folder, DriveTable::Instance(), {});
        QVERIFY(library);
        QCOMPARE(dynamic_cast<BuiltInCardProbe *>(library.get()) != nullptr, builtIn);
        QCOMPARE(int(library->connect(0)), 1);
        // The built-in probe reports H, where the card was placed. Reporting K shows the answer
        // came from the loaded library.
        QCOMPARE(library->disk('0'), builtIn ? 'H' : 'K');
    }
};

BRINDLE_TEST(CardLibraryTest)
#include "CardLibraryTest.moc"
