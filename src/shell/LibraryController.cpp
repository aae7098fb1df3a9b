/*
 * Runs the media library panel: menu and pop-up actions, adding files or folders to the library
 * through its own AddRun, sorting, clearing, removing dead links on a worker thread, and copying
 * selected lines to the tracklist. Adds, the dead-link removal and copying take an Append ticket
 * from the run gate. Sorting and clearing only check that no add or dead-link search is running.
 * After each change, DisplayMediaLibrary refills the model from the library and warns if the
 * display fails. The dead-link run keeps its ticket in deadLinkTicket_ until deadLinksFound has
 * removed the rows.
 */
#include "shell/LibraryController.h"

#include "i18n/MessageTexts.h"
#include "intake/AddRun.h"
#include "intake/FileIntake.h"
#include "platform/Ui.h"
#include "settings/Settings.h"
#include "settings/SettingsForRuns.h"
#include "shell/CollapsiblePanel.h"
#include "shell/LogPanel.h"
#include "shell/MediaLibraryPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/SortItems.h"
#include "shell/TrackListView.h"
#include "shell/TrackTableView.h"
#include "trackstore/MediaLibrary.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTableModel.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QThread>

using namespace ObjectNames;

namespace {

// This type is given to the library's model and checked on drops onto the track list, so that only
// library lines start a copy.
const QString kLibraryLinesType = QStringLiteral("application/x-brindle-media-library-lines");

} // namespace

LibraryController::LibraryController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , model_(new TrackTableModel(context.store.MediaDB(), kLibraryLinesType, this))
    , panel_(new MediaLibraryPanel(model_, context.window))
    , popup_(new QMenu(panel_->list()))
    , adds_(new AddRun(context.store, context.ui, this))
{
    // Each finished add redraws the library.
    connect(adds_, &AddRun::finished, this, &LibraryController::DisplayMediaLibrary);
    // The log panel's abort button also stops an add to the library.
    connect(context.log->abortButton(), &QPushButton::clicked, adds_, &AddRun::Abort);
    addAction(kLibraryAddFiles, QStringLiteral("Add file(s)..."), &LibraryController::addFilesToLibrary);
    addAction(kLibraryAddDirectory, QStringLiteral("Add directory..."), &LibraryController::addFolderToLibrary);
    addAction(kDeleteDeadLinks, QStringLiteral("Delete all dead links"), &LibraryController::deleteDeadLinks);
    addAction(kClearLibrary, QStringLiteral("Clear"), &LibraryController::clearLibrary);
    // Language files list the actions in the order they are made: the menu's sort items here,
    // the pop-up's below.
    const char *const menuSortNames[] = {kLibrarySortByArtist,  kLibrarySortByTitle, kLibrarySortByAlbum,
                                         kLibrarySortByBitrate, kLibrarySortBySize,  kLibrarySortByLength};
    // menuSortNames is indexed by kSortItems, so the two must keep the same length and order.
    for (std::size_t i = 0; i < kSortItems.size(); ++i)
        addSortAction(menuSortNames[i], kSortItems[i]);

    // The list's pop-up menu: the same commands as the menu, and "Copy to tracklist".
    popup_->setObjectName(QLatin1String(kMediaLibraryMenu));
    // addAction returns a new action, so each pop-up entry is its own action with its own object
    // name, running the same command as the menu entry.
    popup_->addAction(
        addAction(kCopyToTracklist, QStringLiteral("Copy to tracklist"), &LibraryController::copySelectedToTracklist));
    popup_->addAction(
        addAction(kPopupLibraryAddFiles, QStringLiteral("Add file(s)..."), &LibraryController::addFilesToLibrary));
    popup_->addAction(addAction(kPopupLibraryAddDirectory, QStringLiteral("Add directory..."),
                                &LibraryController::addFolderToLibrary));
    popup_->addAction(
        addAction(kPopupDeleteDeadLinks, QStringLiteral("Delete all dead links"), &LibraryController::deleteDeadLinks));
    popup_->addAction(addAction(kPopupClearLibrary, QStringLiteral("Clear"), &LibraryController::clearLibrary));
    QMenu *sortMenu = popup_->addMenu(QStringLiteral("Sort"));
    sortMenu->setObjectName(QLatin1String(kPopupLibrarySortMenu));
    const char *const popupSortNames[] = {kPopupLibrarySortByArtist, kPopupLibrarySortByTitle,
                                          kPopupLibrarySortByAlbum,  kPopupLibrarySortByBitrate,
                                          kPopupLibrarySortBySize,   kPopupLibrarySortByLength};
    for (std::size_t i = 0; i < kSortItems.size(); ++i)
        sortMenu->addAction(addSortAction(popupSortNames[i], kSortItems[i]));
    TrackTableView *list = panel_->list();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the viewport to screen coordinates.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &point) { popup_->exec(list->viewport()->mapToGlobal(point)); });

    connect(context_.trackList, &TrackListView::linesDropped, this, &LibraryController::linesDropped);
    // Opening the panel shows the library unless its list has lines already.
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *opened) {
        // A list that already has rows is left as it is, so opening the panel again does not
        // redraw it.
        if (opened->objectName() == QLatin1String(kMediaDBPanel) && model_->rowCount() == 0)
            DisplayMediaLibrary();
    });
}

QList<QAction *> LibraryController::menuActions() const
{
    return {action(kLibraryAddFiles), action(kLibraryAddDirectory), action(kDeleteDeadLinks), action(kClearLibrary)};
}

QList<QAction *> LibraryController::sortActions() const
{
    return {action(kLibrarySortByArtist),  action(kLibrarySortByTitle), action(kLibrarySortByAlbum),
            action(kLibrarySortByBitrate), action(kLibrarySortBySize),  action(kLibrarySortByLength)};
}

void LibraryController::DisplayMediaLibrary()
{
    // display returns a value only on failure, and that number is passed to displayFailure to get
    // the warning text.
    if (const std::optional<int> failed = model_->display(TrackTextsOf(context_.settings)))
        context_.ui.warn(model_->displayFailure(*failed));
}

LibraryController::~LibraryController()
{
    // The worker's lambda captures this, so the destructor waits for the thread to end before the
    // object goes.
    if (deadLinkWorker_)
        deadLinkWorker_->wait();
}

bool LibraryController::running() const
{
    // The dead-link search counts as running while its thread object exists, from start until
    // deadLinksFound resets it.
    return adds_->running() || deadLinkWorker_;
}

void LibraryController::waitForFinished()
{
    adds_->waitForFinished();
    if (deadLinkWorker_) {
        deadLinkWorker_->wait();
        // Delivers the queued deadLinksFound call now, so the rows are removed before this method
        // returns.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

template <typename Command> void LibraryController::runLibraryCommand(Command command)
{
    // Only the library changes, so the run gate is not needed; but not while an add or the
    // dead-link search of the library works on it.
    if (running()) {
        // runName_ holds the name of the last library run the gate admitted, which the busy
        // message shows.
        context_.ui.addLogLine(MsgWith(u"run_busy", runName_));
        return;
    }
    command();
}

RunGate::Ticket LibraryController::enterLibraryRun(const QString &name)
{
    // An Append ticket lets the run go on beside an update run, and the name is kept only when the
    // gate admits the run.
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, name);
    if (ticket)
        runName_ = name;
    return ticket;
}

void LibraryController::addFilesToLibrary()
{
    RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Add file(s)..."));
    // When the gate refuses, nothing is started and the library is not redrawn.
    if (!ticket)
        return;
    // Shown again also after a cancelled file dialog.
    if (!adds_->AddFiles(AddRun::Target::Library, IntakeSettingsOf(context_.settings), std::move(ticket)))
        DisplayMediaLibrary();
}

void LibraryController::addFolderToLibrary()
{
    if (RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Add directory...")))
        adds_->AddDirectory(AddRun::Target::Library, IntakeSettingsOf(context_.settings), std::move(ticket));
}

void LibraryController::deleteDeadLinks()
{
    RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Delete all dead links"));
    if (!ticket)
        return;
    // The ticket outlives this method, so the gate stays held until deadLinksFound.
    deadLinkTicket_ = std::move(ticket);
    // The worker looks at a copy; its finds are removed by row identity afterwards.
    deadLinkWorker_.reset(QThread::create([this, library = context_.store.MediaDB()] {
        std::vector<TrackTable::RowId> dead = FindDeadLinks(library);
        QMetaObject::invokeMethod(
            this,
            [this, dead = std::move(dead)]() mutable {
                deadLinks_ = std::move(dead);
                deadLinksFound();
            },
            Qt::QueuedConnection);
    }));
    deadLinkWorker_->start();
}

void LibraryController::deadLinksFound()
{
    // Posting the result is the thread's last step, so wait returns promptly, and reset then
    // deletes the thread object.
    deadLinkWorker_->wait();
    deadLinkWorker_.reset();
    // std::exchange leaves deadLinks_ empty for the next search.
    RemoveRowsById(context_.store.MediaDB(), std::exchange(deadLinks_, {}));
    deadLinkTicket_.release();
    DisplayMediaLibrary();
}

void LibraryController::clearLibrary()
{
    runLibraryCommand([this] {
        ClearMediaLibrary(context_.store.MediaDB());
        DisplayMediaLibrary();
    });
}

QAction *LibraryController::addSortAction(const char *objectName, const SortItem &item)
{
    // Each sort action captures its order, so the menu's and the pop-up's action for the same item
    // call sort alike.
    return addAction(objectName, QString::fromLatin1(item.caption), [this, order = item.order] { sort(order); });
}

void LibraryController::sort(SortOrder order)
{
    runLibraryCommand([this, order] {
        SortMediaLibrary(context_.store.MediaDB(), order);
        DisplayMediaLibrary();
    });
}

void LibraryController::copySelectedToTracklist()
{
    // Appending rows may run beside an update run, never beside a scan or another add.
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Copy to tracklist"));
    if (!ticket)
        return;
    // The track list is locked while files come in, as for any add.
    context_.ui.lockTrackList(true);
    // The ticket lives until this method returns, past the copy and the unlock.
    FileIntake(context_.store, context_.ui, IntakeSettingsOf(context_.settings, context_.phoneDrive))
        .CopyMediaToTracklist(panel_->list()->selectedLines());
    // Unlocked while the ticket is held: beside an update run the list stays locked for that run.
    context_.ui.lockTrackList(false);
}

void LibraryController::linesDropped(const QMimeData *data)
{
    // A drop without the library's type, such as files from outside, does nothing here; the
    // library list's selection, not the dropped data, gives the lines that are copied.
    if (data && data->hasFormat(kLibraryLinesType))
        copySelectedToTracklist();
}
