// What the phone-drive selector offers.

#include "common/TestRegistry.h"

#include "transfer/PhoneDriveChoices.h"

#include <QTest>

class PhoneDriveChoicesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each caption is the letter and a colon, then the drive's label when it has one, then its
    // path in parentheses.
    void offersDrivesOfTheAllowedTypes_data()
    {
        QTest::addColumn<bool>("onlyRemovable");
        QTest::addColumn<QStringList>("captions");
        // Only the two removable drives, E and G, are offered.
        QTest::newRow("removable only") << true
                                        << QStringList({"E:  PHONE  (/media/ann/PHONE)", "G:  (/home/ann/card copy)"});
        // Even with every type allowed, C (fixed) and Z (unknown) never appear among the choices.
        QTest::newRow("every type") << false
                                    << QStringList({"D:  (/)", "E:  PHONE  (/media/ann/PHONE)", "F:  share  (/mnt/nas)",
                                                    "G:  (/home/ann/card copy)", "H:  (/media/cdrom)"});
    }

    void offersDrivesOfTheAllowedTypes()
    {
        QFETCH(bool, onlyRemovable);
        QFETCH(QStringList, captions);
        // In table order (by letter), not in the order given: the selector lists by letter.
        const QList<DriveTable::Drive> drives = {
            {u'G', "/home/ann/card copy", DriveType::Removable, {}},
            {u'C', "/home/ann/.cache/brindle", DriveType::Fixed, {}},
            {u'D', "/", DriveType::Fixed, {}},
            {u'E', "/media/ann/PHONE", DriveType::Removable, "PHONE"},
            {u'F', "/mnt/nas", DriveType::Network, "share"},
            {u'H', "/media/cdrom", DriveType::CdRom, {}},
            {u'Z', "/nowhere", DriveType::Unknown, {}},
        };
        QStringList shown;
        // OfferedDriveTypes turns the flag into the set of drive types, and PhoneDriveChoices
        // keeps only the drives of those types, in letter order.
        for (const DriveChoice &choice : PhoneDriveChoices(drives, OfferedDriveTypes(onlyRemovable)))
            shown << choice.caption;
        QCOMPARE(shown, captions);
    }
};

BRINDLE_TEST(PhoneDriveChoicesTest)
#include "PhoneDriveChoicesTest.moc"
