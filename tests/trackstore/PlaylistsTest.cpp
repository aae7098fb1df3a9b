// The playlist operations and commands, with the name dialog answered by a fake.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QTest>

using Answers = QList<std::optional<QString>>;
// Lets QTest data columns carry a list of dialog answers, where a nullopt entry is a cancelled
// text dialog.
Q_DECLARE_METATYPE(Answers)

namespace {

// File name and UID are both built from the current track count, so each new track gets the next
// number.
void AddTracks(TrackStore &store, int count)
{
    for (int i = 0; i < count; ++i) {
        const int n = store.TrackCount();
        // The UID equals the new row's index, which the playlist items below refer to.
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::FileName, QStringLiteral("E:\\t%1.mp3").arg(n)},
                                                    {TrackColumn::UID, QString::number(n)}});
    }
}

QStringList Split(const QString &text)
{
    // QString::split on an empty text would give one empty item; this gives an empty list instead.
    return text.isEmpty() ? QStringList() : text.split(u',');
}

// A store with the given playlist names and their slots ("name=0,1,2").
void SetPlaylists(TrackStore &store, const QStringList &playlists)
{
    // Only the given number of slots are assigned; slots past the last entry keep whatever they
    // held.
    store.PlaylistNames().clear();
    for (int i = 0; i < playlists.size(); ++i) {
        const qsizetype equals = playlists.at(i).indexOf(u'=');
        store.PlaylistNames() << playlists.at(i).left(equals);
        // An entry such as "All=" gives the name All and, through Split, an empty slot.
        store.PlaylistRows(i) = Split(playlists.at(i).mid(equals + 1));
    }
}

} // namespace

class PlaylistsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the track count, the playlists as name=items, and the expected All Music slot
    // after RebuildAllMusic.
    void rebuildAllMusic_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("playlists");
        QTest::addColumn<QString>("expected");
        // All Music keeps 3,1; P adds 2 but not 3, which is already there; the leftover row 0
        // comes last, giving 3,1,2,0.
        QTest::newRow("keeps its order, then playlists, then the rest")
            << 4 << QStringList({"All=3,1", "P=2,3"}) << "3,1,2,0";
        // With nothing in All Music and no other playlist, every row is added in row order.
        QTest::newRow("empty All Music gets every row in order") << 3 << QStringList({"All="}) << "0,1,2";
        // A adds 4 then 2; B adds 1 and 3 but skips 4; row 0 belongs to no playlist and comes
        // last.
        QTest::newRow("rows of later playlists in slot order")
            << 5 << QStringList({"All=", "A=4,2", "B=1,4,3"}) << "4,2,1,3,0";
        // The existing repeat 1,1 is kept, and only row 0 is added.
        QTest::newRow("repeats in All Music stay") << 2 << QStringList({"All=1,1"}) << "1,1,0";
    }

    void rebuildAllMusic()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, playlists);
        QFETCH(QString, expected);
        TrackStore store;
        AddTracks(store, rows);
        SetPlaylists(store, playlists);
        RebuildAllMusic(store);
        // The result is compared as the item strings in slot 0.
        QCOMPARE(store.PlaylistRows(0), Split(expected));
    }

    void addToPlaylistSkipsItemsItHolds()
    {
        TrackStore store;
        // Items are strings and go to the end of the slot; the second 2 is already present and is
        // skipped, leaving 2 then 0.
        AddToPlaylist(store, "2", 3);
        AddToPlaylist(store, "0", 3);
        AddToPlaylist(store, "2", 3);
        QCOMPARE(store.PlaylistRows(3), QStringList({"2", "0"}));
    }

    // Three files added while Mix is selected go into Mix and to the end of All Music.
    void newRowsGoIntoTheSelectedPlaylist()
    {
        TrackStore store;
        AddTracks(store, 2);
        SetPlaylists(store, {"All=0,1", "Mix=1"});
        store.SetSelectedPlaylist(1);
        for (int i = 0; i < 3; ++i) {
            AddTracks(store, 1);
            AppendToSelectedPlaylist(store);
        }
        RebuildAllMusic(store);
        // Mix held 1 and received tracks 2, 3 and 4 in the order they were added.
        QCOMPARE(store.PlaylistRows(1), QStringList({"1", "2", "3", "4"}));
        // After the rebuild, the new rows follow the existing 0,1 at the end of All Music.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4"}));

        store.SetSelectedPlaylist(0);
        AddTracks(store, 1);
        AppendToSelectedPlaylist(store);
        // With All Music itself selected, the new track 5 is not appended to slot 0; slot 0 stays
        // 0 to 4.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4"}));
    }

    void newPlaylistAsksForAName()
    {
        TrackStore store;
        // Leaves All music as the only name, as the check on the names further down shows.
        ResetPlaylists(store);
        // A stale item in slot 1 shows that NewPlaylist empties the slot of the entry it creates.
        store.PlaylistRows(1) = {"7"};
        FakeUi ui;
        ui.texts = {QString("Road songs"), std::nullopt};

        QVERIFY(NewPlaylist(store, ui));
        // The second answer is Cancel, so NewPlaylist returns false and adds no name.
        QVERIFY(!NewPlaylist(store, ui));

        // FakeUi records each prompt as title, label and initial text joined by '|'; both prompts
        // start from New playlist.
        QCOMPARE(ui.textPrompts, QStringList(2, "Create new playlist|Type name of playlist:|New playlist"));
        QCOMPARE(store.PlaylistNames(), QStringList({"All music", "Road songs"}));
        QCOMPARE(store.PlaylistRows(1), QStringList());
        QCOMPARE(store.SelectedPlaylist(), 0);
        // Creating a playlist keeps All Music selected and asks for no refresh.
        QCOMPARE(ui.refreshCount, 0);
    }

    // Two playlists with the same name stay two; copying through the second one's menu item
    // fills the second one.
    void copyGoesToThePlaylistWhoseItemWasChosen()
    {
        TrackStore store;
        AddTracks(store, 3);
        SetPlaylists(store, {"All=0,1,2"});
        FakeUi ui;
        ui.texts = {QString("New playlist"), QString("New playlist")};
        NewPlaylist(store, ui);
        NewPlaylist(store, ui);
        QCOMPARE(CopyToPlaylistMenu(store), QStringList({"New playlist", "New playlist"}));

        // Entry indexes count from All Music at 0, so 1 + 1 is the second New playlist, slot 2,
        // even though the two names are equal.
        CopyToPlaylist(store, 1 + 1, {2, 0});
        QCOMPARE(store.PlaylistRows(1), QStringList());
        QCOMPARE(store.PlaylistRows(2), QStringList({"0", "2"}));
    }

    void copyToPlaylist_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("expected"); // slot 2 afterwards
        QTest::newRow("lines first to last") << 2 << QList<int>({3, 1}) << "9,5,7";
        QTest::newRow("a line given twice adds once") << 2 << QList<int>({1, 3, 1, 0}) << "9,8,5,7";
        QTest::newRow("All Music is no target") << 0 << QList<int>({1}) << "9";
        // Only entries 0 to 2 exist, so target 3 is ignored.
        QTest::newRow("no such entry") << 3 << QList<int>({1}) << "9";
        // Mix has four lines, so 4 and -1 both fall outside and nothing is added.
        QTest::newRow("lines beyond the view are ignored") << 2 << QList<int>({4, -1}) << "9";
    }

    // The items of the selected playlist at the selected lines go to the target; copying the
    // same selection again adds nothing.
    void copyToPlaylist()
    {
        QFETCH(int, target);
        QFETCH(QList<int>, lines);
        QFETCH(QString, expected);
        TrackStore store;
        AddTracks(store, 10);
        SetPlaylists(store, {"All=8,5,0,7", "Mix=8,5,0,7", "Other=9"});
        store.SetSelectedPlaylist(1);
        CopyToPlaylist(store, target, lines);
        QCOMPARE(store.PlaylistRows(2), Split(expected));
        CopyToPlaylist(store, target, lines);
        QCOMPARE(store.PlaylistRows(2), Split(expected));
        // In every row, target 0 included, All Music keeps its items.
        QCOMPARE(store.PlaylistRows(0), QStringList({"8", "5", "0", "7"}));
    }

    void canDropOnPlaylist_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("fromPlaylistList");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("over an entry") << 1 << false << true;
        QTest::newRow("over All Music") << 0 << false << true;
        // An entry of -1 stands for empty space below the list.
        QTest::newRow("over empty space") << -1 << false << false;
        // A drag that started in the playlist list is refused, even over a valid entry.
        QTest::newRow("from the playlist list itself") << 1 << true << false;
    }

    void canDropOnPlaylist()
    {
        QFETCH(int, entry);
        QFETCH(bool, fromPlaylistList);
        QFETCH(bool, accepted);
        QCOMPARE(CanDropOnPlaylist(entry, fromPlaylistList), accepted);
    }

    // All Music and 100 playlists fill every slot: a further one is refused before any question.
    void the102ndPlaylistIsRefused()
    {
        TrackStore store;
        ResetPlaylists(store);
        FakeUi ui;
        // Names 1 to 100 fill slots 1 to 100 beside All Music at slot 0, 101 names in all.
        for (int i = 1; i <= 100; ++i) {
            ui.texts = {QString::number(i)};
            QVERIFY(NewPlaylist(store, ui));
        }
        ui.texts = {QString("one more")};
        ui.textPrompts.clear();
        // The refusal comes as a single warning, and with no prompt recorded the name dialog was
        // never opened.
        QVERIFY(!NewPlaylist(store, ui));
        QCOMPARE(store.PlaylistNames().size(), 101);
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().contains("100 playlists"));
        QCOMPARE(ui.textPrompts, QStringList());
    }

    // The dialog is prefilled with the current name: Mix first, then Party after the first rename.
    // The cancelled second call keeps Party, and with All Music selected its name can be changed
    // as well.
    void renameChangesTheSelectedName()
    {
        TrackStore store;
        SetPlaylists(store, {"All music=0", "Mix=0"});
        FakeUi ui;
        store.SetSelectedPlaylist(1);
        ui.texts = {QString("Party"), std::nullopt};
        QVERIFY(RenamePlaylist(store, ui));
        QVERIFY(!RenamePlaylist(store, ui));
        QCOMPARE(ui.textPrompts, QStringList({"Rename playlist|Type name of playlist:|Mix",
                                              "Rename playlist|Type name of playlist:|Party"}));
        store.SetSelectedPlaylist(0);
        ui.texts = {QString("Everything")};
        QVERIFY(RenamePlaylist(store, ui));
        QCOMPARE(store.PlaylistNames(), QStringList({"Everything", "Party"}));
        // Renaming leaves the playlist's slot as it was.
        QCOMPARE(store.PlaylistRows(1), QStringList({"0"}));
    }

    // A name that is blank after trimming is refused with a message and asked for again with
    // the typed text, by both dialogs, until a real name or Cancel.
    void blankNamesAreAskedAgain_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("initialTexts");
        QTest::addColumn<QStringList>("names");
        // The initial text of each later prompt is the rejected answer, so an empty answer
        // prefills nothing; " Road " passes the blank check and is stored untrimmed.
        QTest::newRow("new: empty, then a name")
            << false << Answers{QString(), QString(" Road ")} << QStringList{"New playlist", ""}
            << QStringList{"All music", "Mix", " Road "};
        QTest::newRow("new: blanks, then cancel")
            << false << Answers{QString("   "), QString("\t"), std::nullopt} << QStringList{"New playlist", "   ", "\t"}
            << QStringList{"All music", "Mix"};
        QTest::newRow("rename: blanks twice, then a name")
            << true << Answers{QString("  "), QString(), QString("Party")} << QStringList{"Mix", "  ", ""}
            << QStringList{"All music", "Party"};
        QTest::newRow("rename: blanks, then cancel") << true << Answers{QString(" "), std::nullopt}
                                                     << QStringList{"Mix", " "} << QStringList{"All music", "Mix"};
    }

    // Each rejected answer adds one warning, so the warnings number one fewer than the answers,
    // and a change is reported only when the final answer is a name rather than Cancel.
    void blankNamesAreAskedAgain()
    {
        QFETCH(bool, rename);
        QFETCH(Answers, answers);
        QFETCH(QStringList, initialTexts);
        QFETCH(QStringList, names);
        TrackStore store;
        SetPlaylists(store, {"All music=0", "Mix=0"});
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        ui.texts.assign(answers.cbegin(), answers.cend());
        const bool changed = rename ? RenamePlaylist(store, ui) : NewPlaylist(store, ui);

        QCOMPARE(changed, answers.last().has_value());
        QStringList shown;
        for (const QString &prompt : std::as_const(ui.textPrompts))
            shown << prompt.section(u'|', 2);
        QCOMPARE(shown, initialTexts);
        QCOMPARE(ui.warnings.size(), answers.size() - 1);
        for (const QString &warning : std::as_const(ui.warnings))
            QCOMPARE(warning, Msg(u"playlist_name_blank"));
        QCOMPARE(store.PlaylistNames(), names);
    }

    // The selected index is the entry to delete, and slotsAfter lists slots 0 to 4.
    void deletePlaylist_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("slotsAfter"); // slots 0 to 4
        // Deleting B at index 2: slot 2 takes C's item and slot 3 takes the empty slot 4.
        QTest::newRow("a playlist in the middle")
            << 2 << QStringList({"All", "A", "C"}) << QStringList({"0,1,2", "0", "2", "", ""});
        QTest::newRow("the last playlist")
            << 3 << QStringList({"All", "A", "B"}) << QStringList({"0,1,2", "0", "1", "", ""});
        // With All Music selected no entry is removed, but the checks below still expect one
        // refresh and All Music selected.
        QTest::newRow("All Music stays") << 0 << QStringList({"All", "A", "B", "C"})
                                         << QStringList({"0,1,2", "0", "1", "2", ""});
    }

    // The slots after the deleted entry move down; All Music is selected afterwards.
    void deletePlaylist()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, names);
        QFETCH(QStringList, slotsAfter);
        TrackStore store;
        AddTracks(store, 3);
        SetPlaylists(store, {"All=0,1,2", "A=0", "B=1", "C=2"});
        store.SetSelectedPlaylist(selected);
        FakeUi ui;
        DeletePlaylist(store, ui);
        QCOMPARE(store.PlaylistNames(), names);
        for (int i = 0; i < slotsAfter.size(); ++i)
            QCOMPARE(store.PlaylistRows(i), Split(slotsAfter.at(i)));
        QCOMPARE(store.SelectedPlaylist(), 0);
        QCOMPARE(ui.refreshCount, 1);
        // Deleting a playlist removes no track from the store.
        QCOMPARE(store.TrackCount(), 3);
    }

    // Slot 100 is copied down and keeps its items.
    void deleteCopiesTheLastSlotDown()
    {
        TrackStore store;
        ResetPlaylists(store);
        // With 101 names, every slot from 0 to 100 belongs to an entry.
        for (int i = 1; i <= 100; ++i)
            store.PlaylistNames() << QString::number(i);
        store.PlaylistRows(100) = {"5"};
        // Deleting entry 50 moves slots 51 to 100 down by one; slot 100 has no slot after it, so
        // its old items remain while also being copied into 99.
        store.SetSelectedPlaylist(50);
        FakeUi ui;
        DeletePlaylist(store, ui);
        QCOMPARE(store.PlaylistNames().size(), 100);
        QCOMPARE(store.PlaylistRows(99), QStringList({"5"}));
        QCOMPARE(store.PlaylistRows(100), QStringList({"5"}));
    }

    // Ten tracks stay; the list shows "All Music" only, and the next addition brings every
    // track back into All Music, the old ones first.
    void clearPlaylists()
    {
        TrackStore store;
        AddTracks(store, 10);
        SetPlaylists(store, {"All music=9,8,7,6,5,4,3,2,1,0", "Mix=1"});
        store.SetSelectedPlaylist(1);
        FakeUi ui;
        ClearPlaylists(store, ui);
        // The one remaining name is spelled All Music, whatever the first name was before the
        // clear.
        QCOMPARE(store.PlaylistNames(), QStringList({"All Music"}));
        // Every slot is emptied, not only those with a name.
        for (const QStringList &slot : store.AllPlaylistRows())
            QVERIFY(slot.isEmpty());
        QCOMPARE(store.SelectedPlaylist(), 0);
        QCOMPARE(ui.refreshCount, 1);

        AddTracks(store, 1);
        RebuildAllMusic(store);
        // Rebuilding from an empty All Music lists rows in track order, so the old reversed order
        // is gone and the new track 10 comes last.
        QCOMPARE(store.PlaylistRows(0), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    }

    void selectPlaylistRefreshes()
    {
        TrackStore store;
        SetPlaylists(store, {"All=", "Mix="});
        FakeUi ui;
        SelectPlaylist(store, ui, 1);
        QCOMPARE(store.SelectedPlaylist(), 1);
        // SelectPlaylist both sets the selection and asks the UI for exactly one refresh.
        QCOMPARE(ui.refreshCount, 1);
    }
};

BRINDLE_TEST(PlaylistsTest)
#include "PlaylistsTest.moc"
