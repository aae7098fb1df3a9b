// Which commands the run gate lets start beside a running one.

#include "common/TestRegistry.h"

#include "platform/RunGate.h"

#include <QTest>

using Kind = RunGate::Kind;
// Registers the enum with Qt's meta-type system; without it QTest::addColumn<Kind> and QFETCH
// cannot hold a Kind in a data row.
Q_DECLARE_METATYPE(RunGate::Kind)

class RunGateTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row enters one command, then tries a second beside it. In these rows only an add beside
    // an update run gets in; every other pair, including two of the same kind, is refused.
    void startsBesideARunningCommand_data()
    {
        QTest::addColumn<Kind>("running");
        QTest::addColumn<Kind>("starting");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("add beside an update run") << Kind::Background << Kind::Append << true;
        QTest::newRow("add beside an add") << Kind::Append << Kind::Append << false;
        QTest::newRow("add beside a scan") << Kind::Exclusive << Kind::Append << false;
        QTest::newRow("scan beside an update run") << Kind::Background << Kind::Exclusive << false;
        QTest::newRow("scan beside an add") << Kind::Append << Kind::Exclusive << false;
        QTest::newRow("scan beside a scan") << Kind::Exclusive << Kind::Exclusive << false;
        QTest::newRow("update run beside an add") << Kind::Append << Kind::Background << false;
        QTest::newRow("update run beside an update run") << Kind::Background << Kind::Background << false;
    }

    void startsBesideARunningCommand()
    {
        QFETCH(Kind, running);
        QFETCH(Kind, starting);
        QFETCH(bool, allowed);
        RunGate gate;
        // A ticket converts to true when the gate let it in, so a refused command is seen as an
        // empty ticket.
        const RunGate::Ticket first = gate.enter(running, "first");
        QVERIFY(first);
        const RunGate::Ticket second = gate.enter(starting, "second");
        QCOMPARE(bool(second), allowed);
        // A refusal names the command already holding the gate, by the label it entered with.
        if (!allowed)
            QCOMPARE(gate.refusal(), QStringLiteral("first"));
    }

    // A ticket leaves the gate when release() is called or when it is destroyed. Here the gate
    // stays held until both tickets are gone.
    void ticketsLeaveTheGateWhenTheyEnd()
    {
        RunGate gate;
        {
            // Entered first, so the add below is let in beside it; the update ticket is never
            // released by hand and leaves only through the moved-to ticket at the end of the
            // block.
            RunGate::Ticket update = gate.enter(Kind::Background, "Update mobile");
            RunGate::Ticket add = gate.enter(Kind::Append, "Add file(s)...");
            QVERIFY(add);
            add.release();
            QVERIFY(gate.held());
            QCOMPARE(gate.holder(), QStringLiteral("Update mobile"));
            // A moved ticket leaves once, through its new owner.
            RunGate::Ticket moved = std::move(update);
            QVERIFY(!update);
            QVERIFY(gate.held());
        }
        QVERIFY(!gate.held());
        // Only after the block closes is the gate free, so even an Exclusive command, refused
        // beside every kind in the table, enters.
        QVERIFY(gate.enter(Kind::Exclusive, "Scan mobile"));
    }

    // Queue processing hands its gate on to the update run it starts, so the update run is not
    // refused by it, and adding files becomes possible beside the update run.
    void handingOnChangesTheKindWithoutLeaving()
    {
        RunGate gate;
        // While the gate is held as Exclusive, nothing can start beside it, not even an add.
        RunGate::Ticket queue = gate.enter(Kind::Exclusive, "Open and process queue...");
        QVERIFY(!gate.enter(Kind::Append, "Add file(s)..."));
        // handOn keeps the same ticket in the gate but gives it a new kind and label; the gate is
        // never free in between.
        queue.handOn(Kind::Background, "Update mobile");
        QVERIFY(gate.held());
        QCOMPARE(gate.holder(), QStringLiteral("Update mobile"));
        QVERIFY(!gate.enter(Kind::Exclusive, "Scan mobile"));
        // This ticket is a temporary and leaves at the end of the statement, so after the release
        // below the gate is empty.
        QVERIFY(gate.enter(Kind::Append, "Add file(s)..."));
        queue.release();
        QVERIFY(!gate.held());
    }
};

BRINDLE_TEST(RunGateTest)
#include "RunGateTest.moc"
