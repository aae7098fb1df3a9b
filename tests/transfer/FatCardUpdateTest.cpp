// An update run onto a real FAT-family card (exFAT through FUSE on a loop device): tags and file
// names the card's file system refuses still give every track a file of its own.

#include "UpdateRunFixture.h"

#include "common/ExfatFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/DatabaseReader.h"
#include "platform/CardNames.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

class FatCardUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    // Rename on: a tab and a double quote in a title, letter-case twins, a title of 250
    // characters (twice: one converted, one copied, racing for the name) and a Cyrillic title
    // of 200 letters. Then Rename off: a file whose own name holds "?". Every track lands in a
    // file of its own, the database lists each, no partial file is left, and the file system
    // checks clean.
    void everyTrackLandsOnTheCard()
    {
        ExfatFixture fat;
        if (!fat.mounted())
            QSKIP(qPrintable(fat.skipReason()));
        {
            UpdateRunFixture t;
            DriveTable::Instance().setDrive(u'E', fat.path());
            const QString longTitle = QString("t").repeated(250);
            const QString cyrillic = QString("я").repeated(200);
            t.addRow(t.files.makeFile("tab.mp3", 1000), "128", "A", "Tab\there");
            t.addRow(t.files.makeFile("quote.mp3", 1001), "128", "A", "Say \"Hi\"");
            t.addRow(t.files.makeFile("twin1.mp3", 1002), "128", "A", "Twin");
            t.addRow(t.files.makeFile("twin2.mp3", 1003), "128", "A", "TWIN");
            t.addRow(t.files.makeMp3("long1.mp3", 192), "192", "A", longTitle);
            t.addRow(t.files.makeFile("long2.mp3", 1004), "128", "A", longTitle);
            t.addRow(t.files.makeFile("cyrillic.mp3", 1005), "128", "A", cyrillic);
            UploadSettings s = t.settings();
            s.rename = true;
            const auto first = t.runToEnd(s);
            QVERIFY(first);
            QVERIFY2(first->done(), qPrintable(t.ui.log.join('\n')));
            QVERIFY2(!t.ui.log.contains("Not all files were copied; the lines above say which."),
                     qPrintable(t.ui.log.join('\n')));
            QVERIFY(t.ui.log.contains("The mobile's card does not take the name A - Tab\there.mp3; the file is "
                                      "saved as A - Tab here.mp3."));

            // The folder stands for a card that counts UTF-16 characters, not bytes.
            const CardNames::Rules rules = CardNames::RulesOf(HostPath("E:\\mobile\\audio\\"), false);
            QVERIFY(rules.fatFamily);
            QCOMPARE(rules.maxUtf8Bytes, 0);

            // Rename off: the file's own name.
            t.addRow(t.files.makeFile("what?.mp3", 1006), "128");
            const auto second = t.runToEnd();
            QVERIFY(second && second->done());

            const QString folder = "E:\\mobile\\audio\\";
            QStringList names;
            for (int row = 0; row < t.store.TrackCount(); ++row) {
                QVERIFY2(t.fileName(row).startsWith(folder), qPrintable(t.fileName(row)));
                names << FilePaths::FileNamePart(t.fileName(row));
            }
            QCOMPARE(names.mid(0, 4),
                     QStringList({"A - Tab here.mp3", "A - Say 'Hi'.mp3", "A - Twin.mp3", "A - TWIN (2).mp3"}));
            // Whichever of the two long names came second got " (2)" within the 255 characters.
            const QSet<QString> longNames{names.at(4), names.at(5)};
            QCOMPARE(longNames, QSet<QString>({"A - " + QString("t").repeated(247) + ".mp3",
                                               "A - " + QString("t").repeated(243) + " (2).mp3"}));
            QCOMPARE(names.at(6), "A - " + cyrillic + ".mp3");
            QCOMPARE(names.at(7), QString("what .mp3"));

            // One file per track, nothing else, each of the size of its source (the converted
            // one of its new size).
            QStringList onCard =
                QDir(fat.path() + "/mobile/audio").entryList(QDir::Files | QDir::Hidden | QDir::System);
            QStringList expected = names;
            onCard.sort();
            expected.sort();
            QCOMPARE(onCard, expected);
            for (int row = 0; row < t.store.TrackCount(); ++row) {
                QCOMPARE(QString::number(QFileInfo(HostPath(t.fileName(row))).size()),
                         t.store.TrackListHolder().value(TrackColumn::Size, row));
            }

            TrackStore scratch;
            const iTunesDB::DatabaseReadResult read =
                iTunesDB::ReadDatabase("E:\\iTunes\\iTunes_Control\\iTunes\\iTunesDB", scratch, u'E');
            QVERIFY(read.ok());
            QCOMPARE(scratch.TempStringHolder().column(TrackColumn::FileName),
                     t.store.TrackListHolder().column(TrackColumn::FileName));
        }
        QString report;
        QVERIFY2(fat.unmountAndCheck(&report), qPrintable(report));
    }

    // A [DRIVES] folder that counts 255 UTF-8 bytes a name (ext4): a Cyrillic title of 130
    // letters, within the card's 255 characters but over the folder's bytes, is shortened to fit.
    void folderThatCountsBytes()
    {
        UpdateRunFixture t;
        if (CardNames::RulesOf(t.files.card.path(), true).maxUtf8Bytes != 255)
            QSKIP("the temporary folder's file system does not count 255 bytes a name");
        t.addRow(t.files.makeFile("cyrillic.mp3", 1000), "128", "A", QString("я").repeated(130));
        UploadSettings s = t.settings();
        s.rename = true;
        const auto outcome = t.runToEnd(s);
        QVERIFY(outcome && outcome->done());
        const QString name = "A - " + QString("я").repeated(123) + ".mp3";
        QCOMPARE(t.fileName(0), "E:\\mobile\\audio\\" + name);
        QCOMPARE(t.files.uploadFolderFiles(), QStringList{name});
    }
};

BRINDLE_TEST(FatCardUpdateTest)
#include "FatCardUpdateTest.moc"
