// The window's Ui port derives whether the track list is usable from the locks of the commands
// that hold the run gate: an add that ends beside an update leaves the list locked for the
// update, and Abort frees it while its run still holds the gate.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "platform/RunGate.h"
#include "shell/TrackListView.h"
#include "shell/ViewRefresh.h"
#include "shell/WindowUi.h"

#include <QTest>

#include <optional>

class WindowUiTest : public QObject
{
    Q_OBJECT

private slots:
    void theListIsUsableWhileNoHolderLocksIt_data()
    {
        // B: an update enters the gate, b: it leaves; A: an add enters it, a: it leaves;
        // L: the command that acts locks the list, U: it unlocks it.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("usable");
        QTest::newRow("nothing asked") << "" << true;
        QTest::newRow("an update locks") << "BL" << false;
        QTest::newRow("Abort while the update holds the gate") << "BLU" << true;
        QTest::newRow("an add ends beside a locked update") << "BLALUa" << false;
        QTest::newRow("an add ends beside an update that holds the gate") << "BALUa" << false;
        QTest::newRow("the update ends after the add") << "BLALUaUb" << true;
        QTest::newRow("the update ends during the add") << "BLALUbUa" << true;
        QTest::newRow("an add after Abort, before the update's end") << "BLUALUa" << false;
        QTest::newRow("an add after Abort, then the update's end") << "BLUALUaUb" << true;
        QTest::newRow("a stray unlock does not cancel a later lock") << "ULLU" << false;
    }

    void theListIsUsableWhileNoHolderLocksIt()
    {
        QFETCH(QString, steps);
        QFETCH(bool, usable);
        FakeUi dialogs;
        ViewRefresh views;
        RunGate gate;
        TrackListView list;
        WindowUi ui(dialogs, views, gate, &list, nullptr, nullptr, nullptr, nullptr);
        RunGate::Ticket update;
        std::optional<RunGate::Ticket> add;
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case u'B':
                update = gate.enter(RunGate::Kind::Background, QStringLiteral("Update mobile"));
                break;
            case u'A':
                add = gate.enter(RunGate::Kind::Append, QStringLiteral("Add file(s)..."));
                break;
            case u'a':
                add.reset();
                break;
            case u'b':
                update.release();
                break;
            default:
                ui.lockTrackList(step == u'L');
            }
        }
        QCOMPARE(list.isEnabled(), usable);
        QCOMPARE(ui.trackListLocked(), !usable);
    }
};

BRINDLE_TEST(WindowUiTest)
#include "WindowUiTest.moc"
