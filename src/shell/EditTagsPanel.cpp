/*
 * Builds a form of line edits, each paired in boxes_ with the column it shows. showTrack fills
 * every box from a tracklist row and remembers that row's identity in shown_; reshow finds the row
 * again by that identity or clears the panel. Only the four editable boxes report typing through
 * tagTyped, and the Time box shows values through the formatter set with setTimeFormatter.
 */
#include "shell/EditTagsPanel.h"

#include "shell/ObjectNames.h"
#include "trackstore/TrackStore.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Key of the file box in boxes_, not a table column; showTrack reads TrackColumn::FileName for it.
const QString kFileNameColumn = QStringLiteral("File");

} // namespace

EditTagsPanel::EditTagsPanel(TrackStore &store, QWidget *parent)
    : QWidget(parent)
    , store_(store)
    , formatTime_([](const QString &time) { return time; })
    , form_(new QFormLayout(this))
{
    form_->setContentsMargins(0, 0, 0, 0);
    // Each label goes on its own row above its box.
    form_->setRowWrapPolicy(QFormLayout::WrapAllRows);
    using namespace ObjectNames;
    addBox(kArtistBox, QStringLiteral("Artist:"), TrackColumn::Artist, true);
    addBox(kTitleBox, QStringLiteral("Title:"), TrackColumn::Title, true);
    addBox(kAlbumBox, QStringLiteral("Album:"), TrackColumn::Album, true);
    QLineEdit *time = addBox(kTimeBox, QStringLiteral("Time:"), TrackColumn::Time, true);
    // Minutes (one or two digits), a colon, two digits of seconds; partial input is allowed
    // while typing and stored once complete.
    time->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,2}:?\\d{0,2}$")), time));
    addBox(kBitrateBox, QStringLiteral("Bitrate:"), TrackColumn::BitRate, false);
    addBox(kSizeBox, QStringLiteral("Size:"), TrackColumn::Size, false);
    addBox(kPlayCountsBox, QStringLiteral("Play counts:"), TrackColumn::PlayCounts, false);
    addBox(ObjectNames::kFileNameBox, QStringLiteral("File:"), kFileNameColumn, false);
    // Stays disabled until a track is shown.
    setEnabled(false);
}

QLineEdit *EditTagsPanel::addBox(const char *objectName, const QString &label, const QString &column, bool editable)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setReadOnly(!editable);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(ObjectNames::LabelOf(edit->objectName()));
    // The label names the box for assistive technology, in the language in effect.
    caption->setBuddy(edit);
    form_->addRow(caption, edit);
    // boxes_ keeps the form's order; showTrack, clear and box all walk it.
    boxes_.append({column, edit});
    if (editable) {
        // textEdited fires for typing only, never for setText, so filling stores nothing.
        connect(edit, &QLineEdit::textEdited, this,
                [this, column](const QString &text) { emit tagTyped(column, text); });
    }
    return edit;
}

QLineEdit *EditTagsPanel::box(const QString &column) const
{
    for (const auto &[name, edit] : boxes_) {
        // Column names match regardless of case; the first pair in form order wins.
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return edit;
    }
    return nullptr;
}

void EditTagsPanel::setTimeFormatter(std::function<QString(const QString &)> formatter)
{
    formatTime_ = std::move(formatter);
}

void EditTagsPanel::showTrack(int row)
{
    const TrackTable &tracks = store_.TrackListHolder();
    // A row outside the tracklist, such as -1 for no selection, empties the panel and forgets the
    // shown track.
    if (row < 0 || row >= tracks.rowCount()) {
        clear();
        return;
    }
    // The identity, not the row number, is kept so reshow still finds the track after rows are
    // renumbered.
    shown_ = tracks.rowId(row);
    for (const auto &[column, edit] : boxes_) {
        // Read-only boxes are always refilled, even when focused.
        if (edit->hasFocus() && !edit->isReadOnly())
            continue; // never overwrite what the user is typing
        QString value =
            column == kFileNameColumn ? tracks.value(TrackColumn::FileName, row) : tracks.value(column, row);
        if (column == TrackColumn::Time)
            value = formatTime_(value);
        edit->setText(value);
        // Shows the start of long values rather than their end.
        edit->setCursorPosition(0);
    }
    setEnabled(true);
}

void EditTagsPanel::reshow()
{
    // An identity of 0 means no track is shown, so there is nothing to look up.
    if (shown_ == 0)
        return;
    const int row = store_.TrackListHolder().rowOfId(shown_);
    // A negative row means the shown track left the tracklist.
    if (row < 0)
        clear();
    else
        showTrack(row);
}

void EditTagsPanel::clear()
{
    shown_ = 0;
    for (const auto &[column, edit] : boxes_)
        edit->clear();
    setEnabled(false);
}
