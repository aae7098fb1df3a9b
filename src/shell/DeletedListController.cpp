/*
 * Builds the deleted list's model over the store's deleted table and the panel that shows it, then
 * wires its pop-up menu, drops onto the track list, view refreshes and the opening of its panel to
 * the list's commands. Restore goes through the run gate and refreshes every view when rows came
 * back, which in turn redisplays this list through ViewRefresh::refreshed. Delete and Clear change
 * only the deleted table and redisplay just this list.
 */
#include "shell/DeletedListController.h"

#include "platform/Ui.h"
#include "settings/Settings.h"
#include "shell/CollapsiblePanel.h"
#include "shell/DeletedListPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/TrackTableView.h"
#include "shell/ViewRefresh.h"
#include "trackstore/DeletedTracks.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTableModel.h"

#include <QMainWindow>
#include <QMenu>
#include <QMimeData>

using namespace ObjectNames;

namespace {

// The format handed to the model for its lines; linesDropped restores only when dropped data
// carries it, so drops from other lists are ignored here.
const QString kDeletedLinesType = QStringLiteral("application/x-brindle-deleted-lines");

} // namespace

DeletedListController::DeletedListController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , model_(new TrackTableModel(context.store.DeletedHolder(), kDeletedLinesType, this))
    , panel_(new DeletedListPanel(model_, context.window))
{
    TrackTableView *list = panel_->list();
    auto *popup = new QMenu(list);
    popup->setObjectName(QLatin1String(kDeletedListMenu));
    // addAction registers each command under its object name and returns the action, so the same
    // three actions serve the pop-up menu and the window's commands.
    popup->addActions({addAction(kRestore, QStringLiteral("Restore"), &DeletedListController::restoreSelected),
                       addAction(kDeleteDeleted, QStringLiteral("Delete"), &DeletedListController::forgetSelected),
                       addAction(kClearDeleted, QStringLiteral("Clear"), &DeletedListController::clearDeletedList)});
    // With a custom policy the list reports the click point in viewport coordinates, which is why
    // the menu maps it from the viewport, not from the list.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [popup, list](const QPoint &point) { popup->exec(list->viewport()->mapToGlobal(point)); });

    connect(context_.trackList, &TrackListView::linesDropped, this, &DeletedListController::linesDropped);
    connect(&context_.views, &ViewRefresh::refreshed, this, &DeletedListController::DisplayDeletedList);
    // Every panel of the side bar reports its opening here; only the deleted panel's opening
    // redisplays the list.
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *opened) {
        if (opened->objectName() == QLatin1String(kDeletedPanel))
            DisplayDeletedList();
    });
}

void DeletedListController::DisplayDeletedList()
{
    // display gives the row that could not be shown, if any; its failure text stays empty when
    // every row showed.
    const std::optional<int> failed = model_->display(TrackTextsOf(context_.settings));
    const QString failure = failed ? model_->displayFailure(*failed) : QString();
    if (!failure.isEmpty() && failure != reportedFailure_)
        context_.ui.warn(failure);
    // Stored even when empty, so after one clean display the same failure is reported again: fail
    // on row 5, clean, fail on row 5 warns twice.
    reportedFailure_ = failure;
}

void DeletedListController::restoreSelected()
{
    // Restoring appends rows, which may happen beside an update run but not beside a scan.
    const RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Restore"));
    // A refused ticket means a command that must not run beside an append holds the gate; nothing
    // is restored.
    if (!ticket)
        return;
    // Views refresh only when at least one row came back.
    if (RestoreDeleted(context_.store, panel_->list()->selectedLines()) > 0)
        context_.RefreshViews();
}

void DeletedListController::forgetSelected()
{
    DeleteDeletedLines(context_.store.DeletedHolder(), panel_->list()->selectedLines());
    DisplayDeletedList();
}

void DeletedListController::clearDeletedList()
{
    ClearDeleted(context_.store.DeletedHolder());
    DisplayDeletedList();
}

// A matching drop restores the deleted list's current selection; the dropped data itself is only
// checked for its format.
void DeletedListController::linesDropped(const QMimeData *data)
{
    if (data && data->hasFormat(kDeletedLinesType))
        restoreSelected();
}
