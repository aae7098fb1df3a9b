// Where the info hint opens beside the pointer.

#include "common/TestRegistry.h"

#include "shell/HintPlacement.h"

#include <QTest>

class HintPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void hintPlacement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("position");
        // List at (200, 100) in a 744 x 814 window; the hint is 150 x 100.
        QTest::newRow("room right and below") << QPoint(50, 50) << QPoint(260, 160);
        QTest::newRow("near the right edge") << QPoint(450, 50) << QPoint(200 + 450 - 150 - 3, 160);
        QTest::newRow("near the bottom") << QPoint(50, 600) << QPoint(260, 100 + 600 - 100 - 12);
        QTest::newRow("bottom right corner") << QPoint(500, 650) << QPoint(547, 638);
    }

    void hintPlacement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, position);
        QCOMPARE(HintPosition(QRect(200, 100, 544, 714), pointer, QSize(150, 100), QSize(744, 814)), position);
    }
};

BRINDLE_TEST(HintPlacementTest)
#include "HintPlacementTest.moc"
