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

const QString kLibraryLinesType = QStringLiteral("application/x-brindle-media-library-lines");

} // namespace

LibraryController::LibraryController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , model_(new TrackTableModel(context.store.MediaDB(), kLibraryLinesType, this))
    , panel_(new MediaLibraryPanel(model_, context.window))
    , popup_(new QMenu(panel_->list()))
    , adds_(new AddRun(context.store, context.ui, this))
{
    connect(adds_, &AddRun::finished, this, &LibraryController::DisplayMediaLibrary);
    connect(context.log->abortButton(), &QPushButton::clicked, adds_, &AddRun::Abort);
    addAction(kLibraryAddFiles, QStringLiteral("Add file(s)..."), &LibraryController::Addfiles1Click);
    addAction(kLibraryAddDirectory, QStringLiteral("Add directory..."), &LibraryController::Adddirectory1Click);
    addAction(kDeleteDeadLinks, QStringLiteral("Delete all dead links"), &LibraryController::Deletealldeadlinks1Click);
    addAction(kClearLibrary, QStringLiteral("Clear"), &LibraryController::Clear1Click);
    addAction(kLibrarySortByArtist, QStringLiteral("Sort by Artist"), &LibraryController::SortbyArtist3Click);
    addAction(kLibrarySortByTitle, QStringLiteral("Sort by Title"), &LibraryController::SortbyTitle2Click);
    addAction(kLibrarySortByAlbum, QStringLiteral("Sort by Album"), &LibraryController::SortbyAlbum2Click);
    addAction(kLibrarySortByBitrate, QStringLiteral("Sort by Bitrate"), &LibraryController::SortbyBitrate2Click);
    addAction(kLibrarySortBySize, QStringLiteral("Sort by Size"), &LibraryController::SortbySize2Click);
    addAction(kLibrarySortByLength, QStringLiteral("Sort by Length"), &LibraryController::SortbyLength2Click);

    // The list's pop-up menu: the same commands as the menu, and "Copy to tracklist".
    popup_->setObjectName(QLatin1String(kMediaLibraryMenu));
    popup_->addAction(
        addAction(kCopyToTracklist, QStringLiteral("Copy to tracklist"), &LibraryController::Copytotracklist1Click));
    popup_->addAction(
        addAction(kPopupLibraryAddFiles, QStringLiteral("Add file(s)..."), &LibraryController::Addfiles1Click));
    popup_->addAction(addAction(kPopupLibraryAddDirectory, QStringLiteral("Add directory..."),
                                &LibraryController::Adddirectory1Click));
    popup_->addAction(addAction(kPopupDeleteDeadLinks, QStringLiteral("Delete all dead links"),
                                &LibraryController::Deletealldeadlinks1Click));
    popup_->addAction(addAction(kPopupClearLibrary, QStringLiteral("Clear"), &LibraryController::Clear1Click));
    QMenu *sortMenu = popup_->addMenu(QStringLiteral("Sort"));
    sortMenu->setObjectName(QLatin1String(kPopupLibrarySortMenu));
    sortMenu->addActions(
        {addAction(kPopupLibrarySortByArtist, QStringLiteral("Sort by Artist"), &LibraryController::SortbyArtist3Click),
         addAction(kPopupLibrarySortByTitle, QStringLiteral("Sort by Title"), &LibraryController::SortbyTitle2Click),
         addAction(kPopupLibrarySortByAlbum, QStringLiteral("Sort by Album"), &LibraryController::SortbyAlbum2Click),
         addAction(kPopupLibrarySortByBitrate, QStringLiteral("Sort by Bitrate"),
                   &LibraryController::SortbyBitrate2Click),
         addAction(kPopupLibrarySortBySize, QStringLiteral("Sort by Size"), &LibraryController::SortbySize2Click),
         addAction(kPopupLibrarySortByLength, QStringLiteral("Sort by Length"),
                   &LibraryController::SortbyLength2Click)});
    TrackTableView *list = panel_->list();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &point) { popup_->exec(list->viewport()->mapToGlobal(point)); });

    connect(context_.trackList, &TrackListView::linesDropped, this, &LibraryController::linesDropped);
    // Opening the panel shows the library unless its list has lines already.
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *opened) {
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
    if (const std::optional<int> failed = model_->display(TrackTextsOf(context_.settings)))
        context_.ui.warn(model_->displayFailure(*failed));
}

LibraryController::~LibraryController()
{
    if (deadLinkWorker_)
        deadLinkWorker_->wait();
}

bool LibraryController::running() const
{
    return adds_->running() || deadLinkWorker_;
}

void LibraryController::waitForFinished()
{
    adds_->waitForFinished();
    if (deadLinkWorker_) {
        deadLinkWorker_->wait();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

template <typename Command> void LibraryController::runLibraryCommand(Command command)
{
    // Only the library changes, so the run gate is not needed; but not while an add or the
    // dead-link search of the library works on it.
    if (running()) {
        context_.ui.addLogLine(MsgWith(u"run_busy", runName_));
        return;
    }
    command();
}

RunGate::Ticket LibraryController::enterLibraryRun(const QString &name)
{
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, name);
    if (ticket)
        runName_ = name;
    return ticket;
}

void LibraryController::Addfiles1Click()
{
    RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Add file(s)..."));
    if (!ticket)
        return;
    // Shown again also after a cancelled file dialog.
    if (!adds_->AddFiles(AddRun::Target::Library, IntakeSettingsOf(context_.settings), std::move(ticket)))
        DisplayMediaLibrary();
}

void LibraryController::Adddirectory1Click()
{
    if (RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Add directory...")))
        adds_->AddDirectory(AddRun::Target::Library, IntakeSettingsOf(context_.settings), std::move(ticket));
}

void LibraryController::Deletealldeadlinks1Click()
{
    RunGate::Ticket ticket = enterLibraryRun(QStringLiteral("Delete all dead links"));
    if (!ticket)
        return;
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
    deadLinkWorker_->wait();
    deadLinkWorker_.reset();
    RemoveRowsById(context_.store.MediaDB(), std::exchange(deadLinks_, {}));
    deadLinkTicket_.release();
    DisplayMediaLibrary();
}

void LibraryController::Clear1Click()
{
    runLibraryCommand([this] {
        ClearMediaLibrary(context_.store.MediaDB());
        DisplayMediaLibrary();
    });
}

void LibraryController::sort(SortOrder order)
{
    runLibraryCommand([this, order] {
        SortMediaLibrary(context_.store.MediaDB(), order);
        DisplayMediaLibrary();
    });
}

void LibraryController::SortbyArtist3Click()
{
    sort(SortOrder::Artist);
}

void LibraryController::SortbyTitle2Click()
{
    sort(SortOrder::Title);
}

void LibraryController::SortbyAlbum2Click()
{
    sort(SortOrder::Album);
}

void LibraryController::SortbyBitrate2Click()
{
    sort(SortOrder::BitRate);
}

void LibraryController::SortbySize2Click()
{
    sort(SortOrder::Size);
}

void LibraryController::SortbyLength2Click()
{
    sort(SortOrder::Length);
}

void LibraryController::Copytotracklist1Click()
{
    // Appending rows may run beside an update run, never beside a scan or another add.
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Append, QStringLiteral("Copy to tracklist"));
    if (!ticket)
        return;
    // The track list is locked while files come in, as for any add.
    context_.ui.lockTrackList(true);
    FileIntake(context_.store, context_.ui, IntakeSettingsOf(context_.settings, context_.phoneDrive))
        .CopyMediaToTracklist(panel_->list()->selectedLines());
    // Unlocked while the ticket is held: beside an update run the list stays locked for that run.
    context_.ui.lockTrackList(false);
}

void LibraryController::btnSearchClick()
{
    panel_->btnSearchClick();
}

void LibraryController::linesDropped(const QMimeData *data)
{
    if (data && data->hasFormat(kLibraryLinesType))
        Copytotracklist1Click();
}
