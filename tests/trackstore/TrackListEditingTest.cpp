// Removing, moving and retagging lines of the track list.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "trackstore/TrackListEditing.h"
#include "trackstore/TrackListModel.h"
#include "trackstore/TrackStore.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TrackListEditing;

namespace {

QStringList Split(const QString &text)
{
    // An empty text gives an empty list rather than the single empty item split would return.
    return text.isEmpty() ? QStringList() : text.split(u',');
}

// Adds a track with time 3:5 and appends its row number to slot 0; init then replaces slot 0 with
// its own order.
void AddTrack(TrackStore &store, const QString &title, const QString &fileName)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Title, title},
                                                {TrackColumn::Time, "3:5"},
                                                {TrackColumn::FileName, fileName},
                                                {TrackColumn::UID, QString::number(store.TrackCount())}});
    // TrackCount() after the append, minus one, is the new row's index.
    store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
}

// The titles shown by the selected slot, in line order.
QString Lines(const TrackStore &store)
{
    QStringList titles;
    // Items are row numbers as text, and GetTrackField reads by that row index.
    for (const QString &item : store.PlaylistRows(store.SelectedPlaylist()))
        titles << store.GetTrackField(item.toInt(), FieldTitle);
    return titles.join(u',');
}

bool Touch(const QString &path)
{
    // Creates the parent folders; opening for writing then creates an empty file.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TrackListEditingTest : public QObject
{
    Q_OBJECT

    QTemporaryDir card_;
    // Holds files outside drive E, the ones the tests treat as being on the PC.
    QTemporaryDir pc_;
    // Rebuilt by init before each test.
    TrackStore store_;

private slots:
    void init()
    {
        DriveTable::Instance().setDrive(u'E', card_.path());
        store_ = TrackStore();
        store_.PlaylistNames() = {"All music", "Mix"};
        // A on the phone, B on the PC, C on the phone, D on the PC; All Music in a custom order.
        AddTrack(store_, "A", "E:\\mobile\\a.mp3");
        AddTrack(store_, "B", pc_.filePath("b.mp3"));
        AddTrack(store_, "C", "e:\\mobile\\c.mp3");
        AddTrack(store_, "D", pc_.filePath("d.mp3"));
        // All Music shows D, A, B, C and Mix shows C, A.
        store_.PlaylistRows(0) = {"3", "0", "1", "2"};
        store_.PlaylistRows(1) = {"2", "0"};
        for (const QString &path : {card_.filePath("mobile/a.mp3"), card_.filePath("mobile/c.mp3"),
                                    pc_.filePath("b.mp3"), pc_.filePath("d.mp3")})
            QVERIFY(Touch(path));
    }

    void cleanup() { DriveTable::Instance().clear(); }

    void removeFromAllMusic_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<Ui::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("linesAfter");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("phoneFileKept");
        // Lines 1 and 3 show A (phone) and C (phone); line 0 shows D (PC), line 2 B (PC).
        QTest::newRow("no keeps files and rows") << QList<int>{0, 1} << Ui::Answer::No << true << "B,C"
                                                 << "A,D" << true;
        // Yes deletes A's file from the phone; the rows leave the list without going to the
        // deleted list.
        QTest::newRow("yes deletes phone files") << QList<int>{1, 2} << Ui::Answer::Yes << true << "D,C"
                                                 << "" << false;
        QTest::newRow("cancel changes nothing") << QList<int>{1, 3} << Ui::Answer::Cancel << true << "D,A,B,C"
                                                << "" << true;
        // With only PC files no question is asked, and the rows go to the deleted list as with No.
        QTest::newRow("pc files only: no question") << QList<int>{0, 2} << Ui::Answer::Yes << false << "A,C"
                                                    << "B,D" << true;
    }

    void removeFromAllMusic()
    {
        QFETCH(QList<int>, lines);
        QFETCH(Ui::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(QString, linesAfter);
        QFETCH(QString, deleted);
        QFETCH(bool, phoneFileKept);
        FakeUi ui;
        // One answer is queued, and it is used only when a phone file is among the lines.
        ui.answers.push_back(answer);
        const RemoveResult result = RemoveSelected(store_, lines, u'E', ui);
        QCOMPARE(ui.questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(ui.questions.first().startsWith("Do you want to delete files from your MOBILE?\rChoose YES"));
        // cancelled is true only when the question was asked and answered with Cancel.
        QCOMPARE(result.cancelled, answer == Ui::Answer::Cancel && asked);
        QCOMPARE(Lines(store_), linesAfter);
        QCOMPARE(store_.DeletedHolder().column(TrackColumn::Title), Split(deleted));
        QCOMPARE(QFile::exists(card_.filePath("mobile/a.mp3")), phoneFileKept);
        // In every row both PC files stay on disk, whatever the answer.
        QVERIFY(QFile::exists(pc_.filePath("b.mp3")) && QFile::exists(pc_.filePath("d.mp3")));
        // A deleted phone file stays in the phone's database until the next update: the log says
        // so and the store remembers it for the close.
        QCOMPARE(store_.PhoneDatabaseOutdated(), !phoneFileKept);
        QCOMPARE(ui.log, phoneFileKept ? QStringList()
                                       : QStringList{"1 file was deleted from the phone. The phone's database still "
                                                     "lists its track until the next \"Update mobile...\"."});
    }

    void removeFromPlaylistTouchesOnlyThePlaylist()
    {
        store_.SetSelectedPlaylist(1);
        FakeUi ui;
        RemoveSelected(store_, {1}, u'E', ui);
        QCOMPARE(Lines(store_), QStringLiteral("C"));
        QCOMPARE(store_.TrackCount(), 4);
        QCOMPARE(store_.PlaylistRows(0).size(), 4);
        QCOMPARE(store_.DeletedHolder().rowCount(), 0);
        QVERIFY(ui.questions.isEmpty());
    }

    // from and to are lines of the All Music view D, A, B, C; focusAfter is the line focused next,
    // or -1 when nothing moved.
    void moves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("linesAfter");
        QTest::addColumn<int>("focusAfter");
        // All Music shows D, A, B, C.
        QTest::newRow("up") << "up" << 2 << 0 << "D,B,A,C" << 1;
        QTest::newRow("up on the first line") << "up" << 0 << 0 << "D,A,B,C" << -1;
        QTest::newRow("down") << "down" << 1 << 0 << "D,B,A,C" << 2;
        QTest::newRow("down on the last line") << "down" << 3 << 0 << "D,A,B,C" << -1;
        QTest::newRow("no focused line") << "down" << -1 << 0 << "D,A,B,C" << -1;
        QTest::newRow("drag first onto third") << "drag" << 0 << 2 << "A,B,D,C" << 2;
        QTest::newRow("drag last onto second") << "drag" << 3 << 1 << "D,C,A,B" << 1;
        // A target of -1 moves the line to the end.
        QTest::newRow("drag below the end") << "drag" << 1 << -1 << "D,B,C,A" << 3;
        QTest::newRow("drag onto itself") << "drag" << 2 << 2 << "D,A,B,C" << -1;
    }

    void moves()
    {
        QFETCH(QString, command);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, linesAfter);
        QFETCH(int, focusAfter);
        const int focus = command == "up"     ? MoveUp(store_, from)
                          : command == "down" ? MoveDown(store_, from)
                                              : MoveByDrag(store_, from, to);
        QCOMPARE(focus, focusAfter);
        QCOMPARE(Lines(store_), linesAfter);
        // The track rows keep their A, B, C, D order, because a move changes only the slot.
        QCOMPARE(store_.TrackListHolder().column(TrackColumn::Title), QStringList({"A", "B", "C", "D"}));
    }

    void tagEditFollowsItsTrack()
    {
        // StoreTagEdit finds the track by its RowId, so the edits follow C when its row index
        // changes.
        const TrackTable::RowId c = store_.TrackListHolder().rowId(2);
        QVERIFY(StoreTagEdit(store_, c, TrackColumn::Artist, "Band"));
        store_.DeleteTrack(0, false); // C moves up to row 1
        QVERIFY(StoreTagEdit(store_, c, TrackColumn::Title, "C2"));
        QCOMPARE(store_.GetTrackField(1, FieldTitle), QStringLiteral("C2"));
        QCOMPARE(store_.GetTrackField(1, FieldArtist), QStringLiteral("Band"));
        store_.DeleteTrack(1, false);
        // Once C itself is deleted its id no longer resolves, and the edit returns false without
        // touching the other rows.
        QVERIFY(!StoreTagEdit(store_, c, TrackColumn::Title, "gone"));
        QCOMPARE(store_.TrackListHolder().column(TrackColumn::Title), QStringList({"B", "D"}));
    }

    // A typed time is stored only in m:ss or mm:ss form; anything else leaves the old 3:5 in
    // place.
    void timeIsStoredOnlyWhenComplete_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("complete") << "04:07"
                                  << "04:07";
        QTest::newRow("one digit of minutes") << "4:07"
                                              << "4:07";
        QTest::newRow("minutes only") << "3:"
                                      << "3:5";
        QTest::newRow("one digit of seconds") << "3:0"
                                              << "3:5";
        QTest::newRow("letters") << "ab:cd"
                                 << "3:5";
        QTest::newRow("empty") << ""
                               << "3:5";
    }

    void timeIsStoredOnlyWhenComplete()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        StoreTagEdit(store_, store_.TrackListHolder().rowId(0), TrackColumn::Time, typed);
        QCOMPARE(store_.GetTrackField(0, FieldTime), stored);
    }

    // The cases show an extension cut at its dot, a dot inside a folder name kept, and a plain
    // name with a dot cut as well, so Mr. Big shows as Mr.
    void visibleLineText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("visible");
        QTest::newRow("time last") << "Foo - Bar (03:05)"
                                   << "Foo - Bar (03:05)";
        QTest::newRow("file name") << "C:\\music\\a.mp3"
                                   << "C:\\music\\a";
        QTest::newRow("dot in a folder") << "C:\\v1.0\\a"
                                         << "C:\\v1.0\\a";
        QTest::newRow("no separators") << "Mr. Big"
                                       << "Mr";
    }

    void visibleLineText()
    {
        QFETCH(QString, text);
        QFETCH(QString, visible);
        QCOMPARE(VisibleLineText(text), visible);
    }

    void modelShowsTheSelectedSlot()
    {
        // The lambda supplies FullTextRole as the title plus .mp3, which is separate from the
        // shown text.
        TrackListModel model(store_, [this](int row) { return store_.GetTrackField(row, FieldTitle) + ".mp3"; });
        // QAbstractItemModelTester checks that the model stays consistent, and reports failures
        // through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("1. D"));
        QCOMPARE(model.index(1).data(TrackListModel::FullTextRole).toString(), QStringLiteral("A.mp3"));
        QCOMPARE(model.index(1).data(TrackListModel::RowRole).toInt(), 0);
        store_.SetSelectedPlaylist(1);
        // refresh() reloads the rows after the selection changes to Mix, which shows C and A.
        model.refresh();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("2. A"));
    }
};

BRINDLE_TEST(TrackListEditingTest)
#include "TrackListEditingTest.moc"
