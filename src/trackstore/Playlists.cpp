/*
 * Works on the playlist names and the fixed number of slots of row-number strings held by
 * TrackStore. An entry is an index into PlaylistNames and is valid only below both the name count
 * and kSlotCount. Slot 0, All Music, is completed by merging every other slot and every row number
 * into it. Commands that ask for a name go through AskPlaylistName, and the commands that change
 * the selection or the entries redisplay the views.
 */
#include "Playlists.h"

#include "TrackStore.h"
#include "i18n/MessageTexts.h"
#include "platform/Ui.h"

#include <QSet>

#include <algorithm>

namespace {

bool IsEntry(const TrackStore &store, int entry)
{
    // An entry must index an existing name and also a slot; names past kSlotCount have no slot.
    return entry >= 0 && entry < store.PlaylistNames().size() && entry < TrackStore::kSlotCount;
}

// Asks for a playlist name until one is more than blanks or the user cancels; a blank answer
// gets a message and the question again, with the typed text.
std::optional<QString> AskPlaylistName(Ui &ui, const QString &caption, const QString &initialText)
{
    QString shown = initialText;
    for (;;) {
        const std::optional<QString> name = ui.askText(caption, Msg(u"Type name of playlist"), shown);
        // A cancel (nullopt) or a name with any non-blank character ends the loop. "  " gets the
        // warning and is shown again.
        if (!name || !name->trimmed().isEmpty())
            return name;
        ui.warn(Msg(u"playlist_name_blank"));
        shown = *name;
    }
}

} // namespace

void RebuildAllMusic(TrackStore &store)
{
    store.PlaylistRows(0) = CompletedAllMusic(store);
}

QStringList CompletedAllMusic(const TrackStore &store)
{
    QStringList all = store.PlaylistRows(0);
    // The set mirrors the list for fast lookups. Repeats already in slot 0 stay, and only new
    // items are added once.
    QSet<QString> inAll(all.cbegin(), all.cend());
    auto add = [&](const QString &item) {
        if (!inAll.contains(item)) {
            inAll.insert(item);
            all.append(item);
        }
    };
    for (int slot = 1; slot < TrackStore::kSlotCount; ++slot) {
        for (const QString &item : store.PlaylistRows(slot))
            add(item);
    }
    const int rows = store.TrackCount();
    // Row numbers are compared as decimal text: with 3 tracks, "0", "1" and "2" are added where
    // missing.
    for (int r = 0; r < rows; ++r)
        add(QString::number(r));
    return all;
}

void AddToPlaylist(TrackStore &store, const QString &rowText, int slot)
{
    QStringList &items = store.PlaylistRows(slot);
    if (!items.contains(rowText))
        items.append(rowText);
}

void AppendToSelectedPlaylist(TrackStore &store)
{
    const int selected = store.SelectedPlaylist();
    // selected > 0 leaves out All Music, and TrackCount() - 1 is the row that was just appended.
    if (selected > 0 && selected < TrackStore::kSlotCount && store.TrackCount() > 0)
        store.PlaylistRows(selected).append(QString::number(store.TrackCount() - 1));
}

void ResetPlaylists(TrackStore &store)
{
    for (QStringList &slot : store.AllPlaylistRows())
        slot.clear();
    store.PlaylistNames() = {Msg(u"All music")};
    store.SetSelectedPlaylist(0);
}

bool NewPlaylist(TrackStore &store, Ui &ui)
{
    QStringList &names = store.PlaylistNames();
    // The count includes All Music, so with kSlotCount names every slot is taken.
    if (names.size() >= TrackStore::kSlotCount) {
        ui.warn(Msg(u"no_playlist_room"));
        return false;
    }
    const std::optional<QString> name = AskPlaylistName(ui, Msg(u"Create playlist"), Msg(u"New playlist"));
    if (!name)
        return false;
    names.append(*name);
    // The new entry's slot has the same index as its name. It is emptied because that slot may
    // still hold items.
    store.PlaylistRows(int(names.size() - 1)).clear();
    return true;
}

bool RenamePlaylist(TrackStore &store, Ui &ui)
{
    const int selected = store.SelectedPlaylist();
    if (!IsEntry(store, selected))
        return false;
    QStringList &names = store.PlaylistNames();
    const std::optional<QString> name = AskPlaylistName(ui, Msg(u"Rename playlist"), names.at(selected));
    if (!name)
        return false;
    names[selected] = *name;
    return true;
}

void DeletePlaylist(TrackStore &store, Ui &ui)
{
    const int selected = store.SelectedPlaylist();
    if (selected >= 1 && IsEntry(store, selected)) {
        // Each slot after the deleted one takes the items of the slot above it, keeping slots
        // aligned with the names after removeAt.
        for (int slot = selected; slot < TrackStore::kSlotCount - 1; ++slot)
            store.PlaylistRows(slot) = store.PlaylistRows(slot + 1);
        store.PlaylistNames().removeAt(selected);
    }
    // All Music is selected even when nothing was deleted, for example when All Music itself was
    // selected.
    store.SetSelectedPlaylist(0);
    ui.refreshViews();
}

void ClearPlaylists(TrackStore &store, Ui &ui)
{
    for (QStringList &slot : store.AllPlaylistRows())
        slot.clear();
    store.PlaylistNames() = {QStringLiteral("All Music")};
    store.SetSelectedPlaylist(0);
    ui.refreshViews();
}

void SelectPlaylist(TrackStore &store, Ui &ui, int entry)
{
    store.SetSelectedPlaylist(entry);
    ui.refreshViews();
}

QStringList CopyToPlaylistMenu(const TrackStore &store)
{
    // mid(1) drops All Music, so submenu item i stands for entry i + 1.
    return store.PlaylistNames().mid(1);
}

void CopyToPlaylist(TrackStore &store, int target, QList<int> lines)
{
    const int selected = store.SelectedPlaylist();
    if (target < 1 || !IsEntry(store, target) || selected < 0 || selected >= TrackStore::kSlotCount)
        return;
    std::sort(lines.begin(), lines.end());
    const QStringList source = store.PlaylistRows(selected); // a copy: the target may be the source
    QStringList &items = store.PlaylistRows(target);
    // Items already in the target are skipped, and a line repeated in `lines` is added only once.
    QSet<QString> present(items.cbegin(), items.cend());
    for (const int line : lines) {
        if (line < 0 || line >= source.size())
            continue;
        const QString &item = source.at(line);
        if (!present.contains(item)) {
            present.insert(item);
            items.append(item);
        }
    }
}

bool CanDropOnPlaylist(int entryUnderPointer, bool dragFromPlaylistList)
{
    // -1 means the pointer is over empty space; a drag from the playlist list itself never drops.
    return entryUnderPointer >= 0 && !dragFromPlaylistList;
}
