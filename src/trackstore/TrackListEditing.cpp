/*
 * Carries out the track-list commands on the selected playlist's slot, whose items are tracklist
 * row numbers as text, and RowOfLine turns a visible line into a row. Moves and removals from a
 * playlist only reorder or drop slot items. Removal from All Music goes through
 * TrackStore::DeleteTrack, which also renumbers every other slot. Phone files are asked about and
 * deleted before any row goes, so a Cancel leaves the store untouched.
 */
#include "TrackListEditing.h"

#include "TrackStore.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/Ui.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace TrackListEditing {

namespace {

QStringList &SelectedSlot(TrackStore &store)
{
    return store.PlaylistRows(store.SelectedPlaylist());
}

bool DeleteForGood(const QString &hostPath)
{
    QFile file(hostPath);
    // A read-only file on the card is still the user's to delete.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return file.remove();
}

} // namespace

int RowOfLine(const TrackStore &store, int line)
{
    const QStringList &slot = store.PlaylistRows(store.SelectedPlaylist());
    // Lines out of range, items that are not decimal integers and items naming no existing row all
    // give -1.
    if (line < 0 || line >= slot.size())
        return -1;
    bool ok = false;
    const int row = slot.at(line).toInt(&ok);
    return ok && row >= 0 && row < store.TrackCount() ? row : -1;
}

RemoveResult RemoveSelected(TrackStore &store, const QList<int> &selectedLines, QChar phoneDrive, Ui &ui)
{
    RemoveResult result;
    QList<int> lines = selectedLines;
    // Sorted and without repeats, so a line selected twice removes one item and the loops below
    // can walk downward.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    if (store.SelectedPlaylist() != 0) {
        QStringList &slot = SelectedSlot(store);
        // From the highest line down, so each removal leaves the lines still to do in place.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (*it >= 0 && *it < slot.size())
                slot.removeAt(*it);
        }
        return result;
    }

    QStringList phoneFiles;
    // Only All Music gets here; collecting the phone files first means one question covers the
    // whole selection.
    for (int line : lines) {
        const int row = RowOfLine(store, line);
        if (row < 0)
            continue;
        const QString fileName = store.GetTrackField(row, FieldFileName);
        if (FilePaths::IsOnDrive(fileName, phoneDrive))
            phoneFiles << fileName;
    }

    Ui::Answer answer = Ui::Answer::No;
    if (!phoneFiles.isEmpty()) {
        const QString question = Msg(u"do_you_want_to_delete1") + u'\r' + Msg(u"do_you_want_to_delete2") + u'\r' +
                                 Msg(u"do_you_want_to_delete3");
        answer = ui.ask(question, true);
    }
    if (answer == Ui::Answer::Cancel) {
        result.cancelled = true;
        return result;
    }
    if (answer == Ui::Answer::Yes) {
        for (const QString &fileName : phoneFiles) {
            const QString host = HostPath(fileName);
            if (host.isEmpty() || !DeleteForGood(host))
                result.undeletedFiles << (host.isEmpty() ? fileName : host);
            else
                ++result.deletedFiles;
        }
        // The phone's database lists the deleted files until the next update writes it: a phone
        // used before then shows tracks whose files are gone.
        if (result.deletedFiles > 0) {
            store.SetPhoneDatabaseOutdated(true);
            ui.addLogLine(MsgCount(u"removed_still_listed", result.deletedFiles));
        }
    }

    // With Yes every selected row goes for good, also rows whose files were not on the phone or
    // could not be deleted; without phone files the answer stays No and all rows are kept.
    const bool keepAsDeleted = answer != Ui::Answer::Yes;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // Each row is read again, as every DeleteTrack renumbers the items above the removed row.
        const int row = RowOfLine(store, *it);
        if (row >= 0)
            store.DeleteTrack(row, keepAsDeleted);
    }
    return result;
}

int MoveUp(TrackStore &store, int focusedLine)
{
    QStringList &slot = SelectedSlot(store);
    if (focusedLine <= 0 || focusedLine >= slot.size())
        return -1;
    slot.swapItemsAt(focusedLine, focusedLine - 1);
    return focusedLine - 1;
}

int MoveDown(TrackStore &store, int focusedLine)
{
    QStringList &slot = SelectedSlot(store);
    if (focusedLine < 0 || focusedLine + 1 >= slot.size())
        return -1;
    slot.swapItemsAt(focusedLine, focusedLine + 1);
    return focusedLine + 1;
}

int MoveByDrag(TrackStore &store, int from, int to)
{
    QStringList &slot = SelectedSlot(store);
    if (from < 0 || from >= slot.size())
        return -1;
    // Clamped before the take: with 5 lines, from 1 and to -1 give 4, which after takeAt equals
    // the new size, so the item goes last.
    if (to < 0 || to >= slot.size())
        to = int(slot.size()) - 1;
    if (to == from)
        return -1;
    const QString item = slot.takeAt(from);
    slot.insert(to, item);
    return to;
}

bool StoreTagEdit(TrackStore &store, TrackTable::RowId shownRow, const QString &column, const QString &text)
{
    TrackTable &tracks = store.TrackListHolder();
    // The row is looked up by identity, as rows may have moved since the line was shown.
    const int row = tracks.rowOfId(shownRow);
    if (row < 0)
        return false;
    if (column.compare(TrackColumn::Time, Qt::CaseInsensitive) == 0) {
        // Accepts "3:05" or "12:30" and rejects "3:5" or "123:00"; other columns are stored as
        // typed.
        static const QRegularExpression complete(QStringLiteral("^\\d{1,2}:\\d{2}$"));
        if (!complete.match(text).hasMatch())
            return false;
    }
    tracks.setValue(column, row, text);
    return true;
}

QString VisibleLineText(const QString &text)
{
    // Going from the end, the first of ".", "\" and ":" met decides: "D:\Music\song.mp3" gives
    // "D:\Music\song", while "D:\a.b\song" stays whole.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar ch = text.at(i);
        if (ch == u'.')
            return text.left(i);
        if (ch == u'\\' || ch == u':')
            break;
    }
    return text;
}

} // namespace TrackListEditing
