/*
 * Wires the track list view to the track store. The constructor builds the model, the info hint
 * and the pop-up menu, registers the list's actions, and connects the view's signals, the tag
 * panel, the side bar and the settings notices to this controller. Each command that changes the
 * store runs inside runExclusive and edits through TrackListEditing. It then calls RefreshViews
 * once and puts the focus back on the line the edit returns; a negative line means nothing moved,
 * and the refresh is skipped. The refreshed signal reloads texts_ before the model redraws, so
 * lineText and hintText format with the templates of the latest settings.
 */
#include "shell/TrackListController.h"

#include "i18n/MessageTexts.h"
#include "platform/MediaPreview.h"
#include "platform/Ui.h"
#include "settings/Settings.h"
#include "shell/CollapsiblePanel.h"
#include "shell/EditTagsPanel.h"
#include "shell/EmptyListHint.h"
#include "shell/InfoHintPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/ViewRefresh.h"
#include "shell/WindowSettings.h"
#include "trackstore/TrackListEditing.h"
#include "trackstore/TrackListModel.h"
#include "trackstore/TrackStore.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace ObjectNames;

// The model reads each row's text through lineText, which formats with texts_ as the last refresh
// left it.
TrackListController::TrackListController(const WindowContext &context, EditTagsPanel *editTags, QObject *parent)
    : FeatureController(context, parent)
    , editTags_(editTags)
    , model_(new TrackListModel(
          context.store, [this](int row) { return lineText(row); }, this))
    , hint_(new InfoHintPanel(context.trackList->viewport(), context.window))
    , popup_(new QMenu(context.trackList))
{
    TrackListView *list = context_.trackList;
    list->setModel(model_);
    (new EmptyListHint(list, QStringLiteral("empty_tracklist")))->setObjectName(QLatin1String(kEmptyTrackListHint));
    hint_->setObjectName(QLatin1String(kInfoHint));
    popup_->setObjectName(QLatin1String(kTrackListMenu));

    // The pop-up entry and the speed button further down call the same slot as this action, so all
    // three ways of removing behave alike.
    QAction *remove =
        addAction(kRemoveSelected, QStringLiteral("Remove selected"), &TrackListController::removeSelectedRows);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut); // the list handles Delete itself
    addAction(kSelectAll, QStringLiteral("Select all"), [list] {
        list->selectAll();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addAction(kInvertSelection, QStringLiteral("Invert selection"), [list] { list->invertSelection(); });
    addAction(kSelectNone, QStringLiteral("Select none"), &TrackListController::selectNone);
    addAction(kPopupRemove, QStringLiteral("Remove file(s)"), &TrackListController::removeSelectedRows);
    // The list handles Ctrl+Up and Ctrl+Down itself; the pop-up only shows the keys.
    addAction(kMoveUp, QStringLiteral("Move &Up"), &TrackListController::moveSelectionUp)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    addAction(kMoveDown, QStringLiteral("Move &Down"), &TrackListController::moveSelectionDown)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    action(kMoveUp)->setShortcutContext(Qt::WidgetShortcut);
    action(kMoveDown)->setShortcutContext(Qt::WidgetShortcut);
    // The speed-button actions reuse the slots of the pop-up and key commands.
    addAction(kSpeedRemove, QStringLiteral("Remove"), &TrackListController::removeSelectedRows);
    addAction(kSpeedMoveDown, QStringLiteral("Move down"), &TrackListController::moveSelectionDown);
    addAction(kSpeedMoveUp, QStringLiteral("Move up"), &TrackListController::moveSelectionUp);

    // The point from customContextMenuRequested is in viewport coordinates, so it is mapped from
    // the viewport to the screen; exec blocks until the menu closes.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &point) { popup_->exec(list->viewport()->mapToGlobal(point)); });

    // The hint asks this whether there is any row to hint about.
    hint_->setHasLines([this] { return model_->rowCount() > 0; });
    hint_->setTextAt([this](const QPoint &point) {
        // RowOfLine maps a view line to a store row; a negative row gives an empty text.
        const int row = TrackListEditing::RowOfLine(context_.store, context_.trackList->lineAt(point));
        return row < 0 ? QString() : hintText(row);
    });
    // Activating the hint closes "Edit tags", makes the line under the hint's point the focused
    // one and shows its track; focusLine ignores -1, so a point off the lines leaves the focus as
    // it was.
    connect(hint_, &InfoHintPanel::activated, this, [this](const QPoint &point) {
        context_.sideBar->setPanelOpen(QLatin1String(kEditTagsPanel), false);
        context_.trackList->focusLine(context_.trackList->lineAt(point));
        showFocusedTrack();
    });

    // The view only reports keys, drags and clicks; these connections turn them into the commands
    // below.
    connect(list, &TrackListView::removeRequested, this, &TrackListController::removeSelectedRows);
    connect(list, &TrackListView::moveUpRequested, this, &TrackListController::moveSelectionUp);
    connect(list, &TrackListView::moveDownRequested, this, &TrackListController::moveSelectionDown);
    connect(list, &TrackListView::lineDragged, this, &TrackListController::moveDraggedRow);
    connect(list, &TrackListView::lineClicked, this, &TrackListController::showFocusedTrack);
    connect(list, &TrackListView::lineDoubleClicked, this, &TrackListController::openFocusedTrack);
    // Pointer moves over the list go straight to the hint, which times its showing from them.
    connect(list, &TrackListView::pointerEntered, hint_, &InfoHintPanel::pointerEntered);
    connect(list, &TrackListView::pointerMoved, hint_, &InfoHintPanel::pointerMoved);
    connect(list, &TrackListView::pointerLeft, hint_, &InfoHintPanel::pointerLeft);

    editTags_->setTimeFormatter([](const QString &time) { return FormatPlayTime(time); });
    connect(editTags_, &EditTagsPanel::tagTyped, this, &TrackListController::TagTyped);
    // Every refresh of the window reloads the templates and redraws this list and the tag panel.
    connect(&context_.views, &ViewRefresh::refreshed, this, &TrackListController::refresh);
    // Opening the player shows the focused line's track in it.
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *opened) {
        if (opened->objectName() == QLatin1String(kMediaPlayerPanel))
            showFocusedTrack();
    });
    connect(&context_.applied, &WindowSettings::trackListWordWrapChanged, this, &TrackListController::setWordWrap);
    connect(&context_.applied, &WindowSettings::infoHintsChanged, this, &TrackListController::setInfoHints);
}

void TrackListController::setWordWrap(bool wrap)
{
    TrackListView *list = context_.trackList;
    list->setWordWrap(wrap);
    // Wrapped lines differ in height; unwrapped lines keep the fast uniform layout.
    list->setUniformItemSizes(!wrap);
    // A wrapped line breaks at the view's width, so there is nothing to scroll sideways; unwrapped
    // long lines get a horizontal scroll bar when needed.
    list->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TrackListController::setInfoHints(bool on, int showAfterMs, int hideAfterMs)
{
    // The switch and both delays go to the hint unchanged.
    hint_->setEnabledHints(on);
    hint_->setDelays(showAfterMs, hideAfterMs);
}

void TrackListController::refresh()
{
    // The templates may have changed with the settings since the last refresh.
    texts_ = TrackTextsOf(context_.settings);
    model_->refresh();
    // The tag panel reshows after the model, so both show the store as it now is.
    editTags_->reshow();
}

QString TrackListController::lineText(int row) const
{
    return FormatTrackLine(context_.store.TrackListHolder(), row, TrackLineKind::TrackList, texts_);
}

// A row with no hint text gives an empty string through value_or.
QString TrackListController::hintText(int row) const
{
    // The hint's lines are separated by CR LF; the label wants plain line breaks.
    return FormatHintText(context_.store.TrackListHolder(), row, texts_)
        .value_or(QString())
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void TrackListController::removeSelectedRows()
{
    // RemoveSelected works on the selected lines and the chosen phone drive and may ask the user
    // through ui; files it could not delete come back in undeletedFiles.
    runExclusive(QStringLiteral("Remove"), [this] {
        const TrackListEditing::RemoveResult result = TrackListEditing::RemoveSelected(
            context_.store, context_.trackList->selectedLines(), context_.phoneDrive, context_.ui);
        // A cancel skips both the refresh and the warning.
        if (result.cancelled)
            return;
        context_.RefreshViews();
        // The warning lists the undeleted files joined by CR, one per line.
        if (!result.undeletedFiles.isEmpty())
            context_.ui.warn(MsgWith(u"undeleted_files", result.undeletedFiles.join(u'\r')));
    });
}

// RefreshViews drops the selection, so the moved line is focused again afterwards; a negative line
// from MoveUp means nothing moved and nothing is refreshed.
void TrackListController::moveSelectionUp()
{
    runExclusive(QStringLiteral("Move up"), [this] {
        const int line = TrackListEditing::MoveUp(context_.store, context_.trackList->focusedLine());
        if (line < 0)
            return;
        context_.RefreshViews();
        context_.trackList->focusLine(line);
    });
}

// Same steps as moving up, with MoveDown.
void TrackListController::moveSelectionDown()
{
    runExclusive(QStringLiteral("Move down"), [this] {
        const int line = TrackListEditing::MoveDown(context_.store, context_.trackList->focusedLine());
        if (line < 0)
            return;
        context_.RefreshViews();
        context_.trackList->focusLine(line);
    });
}

// `to` may be -1 for a drop below the last line; MoveByDrag gets both lines as the view reported
// them.
void TrackListController::moveDraggedRow(int from, int to)
{
    runExclusive(QStringLiteral("Move up"), [this, from, to] {
        const int line = TrackListEditing::MoveByDrag(context_.store, from, to);
        if (line < 0)
            return;
        context_.RefreshViews();
        context_.trackList->focusLine(line);
    });
}

// Clearing the selection is left to the refresh of every view, which also redraws them all.
void TrackListController::selectNone()
{
    context_.RefreshViews();
}

// The player loads the file only while its panel is open; opening the panel later loads it through
// the panelOpened connection.
void TrackListController::showFocusedTrack()
{
    const int row = TrackListEditing::RowOfLine(context_.store, context_.trackList->focusedLine());
    if (row < 0)
        return;
    editTags_->showTrack(row);
    if (context_.sideBar->isPanelOpen(QLatin1String(kMediaPlayerPanel)))
        context_.preview->load(context_.store.GetTrackField(row, FieldFileName));
}

// With no focused line or with the player closed, a double click opens "Edit tags"; otherwise it
// plays what showFocusedTrack loaded.
void TrackListController::openFocusedTrack()
{
    TrackListView *list = context_.trackList;
    if (list->focusedLine() < 0 || !context_.sideBar->isPanelOpen(QLatin1String(kMediaPlayerPanel)))
        context_.sideBar->setPanelOpen(QLatin1String(kEditTagsPanel), true);
    else
        context_.preview->play();
    // Focus then goes to the line under the pointer the hint remembered; lineAt gives -1 off the
    // lines, and focusLine ignores it.
    list->focusLine(list->lineAt(hint_->rememberedPointer()));
}

// StoreTagEdit writes the text into that column of the track the panel shows; false leaves nothing
// to refresh.
void TrackListController::TagTyped(const QString &column, const QString &text)
{
    runExclusive(QStringLiteral("Edit tags"), [this, &column, &text] {
        if (!TrackListEditing::StoreTagEdit(context_.store, editTags_->shownTrack(), column, text))
            return;
        // The focused line is read before the refresh, which drops the selection, and restored
        // after it.
        const int line = context_.trackList->focusedLine();
        context_.RefreshViews();
        context_.trackList->focusLine(line);
    });
}
