#include "PlaylistImport.h"

#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "trackstore/Playlists.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace {

// The first tracklist row of each file name, as written and with letter case folded.
struct RowsByFile
{
    explicit RowsByFile(const TrackTable &tracks)
    {
        const QStringList &files = tracks.column(TrackColumn::FileName);
        for (int row = 0; row < files.size(); ++row) {
            if (!exact.contains(files.at(row)))
                exact.insert(files.at(row), row);
            const QString key = files.at(row).toCaseFolded();
            if (!folded.contains(key))
                folded.insert(key, row);
        }
    }

    // The row of `path`: the one with that very name, else one whose name differs in letter case
    // only when `caseless` (the add took such a file for one the tracklist held); -1 when none.
    int rowOf(const QString &path, bool caseless) const
    {
        if (const auto found = exact.constFind(path); found != exact.cend())
            return *found;
        if (const auto found = folded.constFind(path.toCaseFolded()); caseless && found != folded.cend())
            return *found;
        return -1;
    }

    QHash<QString, int> exact;
    QHash<QString, int> folded;
};

// The first playlist besides All Music named `name`, letter case ignored; -1 when none is.
int PlaylistNamed(const TrackStore &store, const QString &name)
{
    const QStringList &names = store.PlaylistNames();
    for (int entry = 1; entry < names.size() && entry < TrackStore::kSlotCount; ++entry) {
        if (names.at(entry).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return -1;
}

} // namespace

PlaylistImport::PlaylistImport(const QString &listPath)
    : listPath_(listPath)
    , contents_(PlaylistFile::Read(listPath))
{
}

QStringList PlaylistImport::paths() const
{
    QStringList paths;
    for (const PlaylistFile::Entry &entry : contents_.entries)
        paths << entry.path;
    return paths;
}

IntakeSettings PlaylistImport::SettingsFor(IntakeSettings settings)
{
    settings.toSelectedPlaylist = false;
    return settings;
}

PlaylistImport::Result PlaylistImport::place(TrackStore &store, Ui &ui, const FileIntake::Result &added) const
{
    Result result;
    result.intake = added;
    result.name = contents_.name;
    const QString shownList = QDir::toNativeSeparators(listPath_);
    if (!contents_.error.isEmpty()) {
        result.error = contents_.error;
        ui.warn(result.error);
        return result;
    }
    if (contents_.entries.isEmpty() && contents_.urls.isEmpty() && contents_.missing.isEmpty()) {
        result.error = MsgWith(u"playlist_no_entries", shownList);
        ui.warn(result.error);
        return result;
    }

    // The rows of the entries, in the list's order. A file the add left out has no row; a file
    // the phone holds already is the phone's row.
    QHash<QString, QString> onPhone;
    for (const FileIntake::OnPhone &file : added.alreadyOnPhone)
        onPhone.insert(file.source, file.cardPath);
    QSet<QString> leftOut;
    const QSet<QString> warned(added.skipped.cbegin(), added.skipped.cend());
    for (const FileIntake::LeftOut &file : added.leftOut) {
        leftOut.insert(file.path);
        // The add names the files it could not read itself; the others it passes over quietly.
        if (!warned.contains(file.why))
            result.notAdded.append(file);
    }
    const RowsByFile rows(store.TrackListHolder());
    QList<int> items;
    for (const PlaylistFile::Entry &entry : contents_.entries) {
        const auto phone = onPhone.constFind(entry.path);
        const int row =
            phone != onPhone.cend() ? rows.rowOf(*phone, true) : rows.rowOf(entry.path, !leftOut.contains(entry.path));
        if (row >= 0)
            items << row;
    }
    QList<FileIntake::LeftOut> unreachable;
    for (const QString &url : contents_.urls)
        unreachable.append({url, MsgWith(u"playlist_entry_url", url)});
    for (const QString &path : contents_.missing)
        unreachable.append({path, MsgWith(u"playlist_entry_missing", QDir::toNativeSeparators(path))});
    result.notAdded = unreachable + result.notAdded;

    // The playlist: the one of that name, else a new last entry when there is room.
    QStringList warning;
    if (!items.isEmpty()) {
        result.entry = PlaylistNamed(store, contents_.name);
        if (result.entry < 0 && store.PlaylistNames().size() >= TrackStore::kSlotCount) {
            result.noRoom = true;
            warning << MsgWith(u"playlist_no_room", contents_.name);
        } else if (result.entry < 0) {
            store.PlaylistNames().append(contents_.name);
            result.entry = int(store.PlaylistNames().size() - 1);
            store.PlaylistRows(result.entry).clear();
        }
    }
    if (result.entry > 0) {
        QStringList &slot = store.PlaylistRows(result.entry);
        for (const int row : std::as_const(items)) {
            const qsizetype before = slot.size();
            AddToPlaylist(store, QString::number(row), result.entry);
            result.items += int(slot.size() - before);
        }
        ui.addLogLine(
            MsgCount(u"playlist_imported", result.items, {shownList, QString::number(result.items), contents_.name}));
    }
    ui.refreshViews();

    if (!result.notAdded.isEmpty()) {
        QStringList lines;
        for (const FileIntake::LeftOut &file : std::as_const(result.notAdded))
            lines << file.why;
        warning << MsgCount(u"playlist_entries_left_out", lines.size(), {QString::number(lines.size()), shownList});
        warning += PlaylistFile::FirstLines(lines);
    }
    if (!warning.isEmpty())
        ui.warn(warning.join(u'\n'));
    return result;
}

PlaylistImport::Result PlaylistImport::Import(TrackStore &store, Ui &ui, const IntakeSettings &settings,
                                              const QString &listPath, bool alsoToSelected)
{
    const PlaylistImport import(listPath);
    FileIntake::Result added;
    if (!import.contents().entries.isEmpty()) {
        FileIntake intake(store, ui, alsoToSelected ? settings : SettingsFor(settings));
        added = intake.AddFilesToTracklist(import.paths(), true);
    }
    return import.place(store, ui, added);
}
