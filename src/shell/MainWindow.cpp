/*
 * Builds the main window. It makes the shared widgets, the Ui port and the update run, hands one
 * WindowContext to every feature controller, and then lays out the side bar, the splitter, the
 * button panel and the menus from the actions and widgets the controllers expose. Order matters
 * throughout: the database view's read sink must be in the context before the other controllers
 * copy it, the options controller follows the button panel, and the menus are built before the
 * About box exists. start() loads the settings and shows the library. closeEvent, closeForSignal
 * and finish split shutdown into asking, aborting and saving. Dropped files go to the intake
 * controller.
 */
#include "shell/MainWindow.h"

#include "platform/MediaPreview.h"
#include "settings/Lifecycle.h"
#include "shell/AboutDialog.h"
#include "shell/ActionsPanel.h"
#include "shell/CollapsiblePanel.h"
#include "shell/ConverterController.h"
#include "shell/ConverterPanel.h"
#include "shell/DatabaseView.h"
#include "shell/DatabaseViewController.h"
#include "shell/DeletedListController.h"
#include "shell/DeletedListPanel.h"
#include "shell/EditTagsPanel.h"
#include "shell/IntakeController.h"
#include "shell/LanguageLoader.h"
#include "shell/LibraryController.h"
#include "shell/LogPanel.h"
#include "shell/MediaLibraryPanel.h"
#include "shell/MediaPlayerController.h"
#include "shell/MediaPlayerPanel.h"
#include "shell/ObjectNames.h"
#include "shell/OptionsController.h"
#include "shell/OptionsDialog.h"
#include "shell/PhoneController.h"
#include "shell/PlaylistController.h"
#include "shell/PlaylistListWidget.h"
#include "shell/QtUi.h"
#include "shell/QueueController.h"
#include "shell/SidePanelBar.h"
#include "shell/SortController.h"
#include "shell/StatisticsController.h"
#include "shell/StatisticsPanel.h"
#include "shell/TrackListController.h"
#include "shell/TrackListView.h"
#include "shell/UpdateController.h"
#include "shell/ViewRefresh.h"
#include "shell/WindowEvents.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowSettings.h"
#include "shell/WindowUi.h"
#include "transfer/UpdateRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

using namespace ObjectNames;

// Members are initialized in declaration order: editTags_ uses store_, and windowSettings_ uses
// settings_, buttonPanel_ and detectionTimer_, all of which are declared earlier in the header.
MainWindow::MainWindow(const ProgramPaths &paths, Ui *ui, QWidget *parent)
    : QMainWindow(parent)
    , views_(new ViewRefresh(this))
    , events_(new WindowEvents(this))
    , trackList_(new TrackListView(this))
    , sideBar_(new SidePanelBar(this))
    , log_(new LogPanel(this))
    , editTags_(new EditTagsPanel(store_, this))
    , preview_(new MediaPreview(this))
    , detectionTimer_(new QTimer(this))
    // The button panel joins the window once the features' actions are placed on it.
    , buttonPanel_(new QToolBar(QStringLiteral("Buttons")))
    , windowSettings_(new WindowSettings(settings_, buttonPanel_, detectionTimer_, this))
{
    setObjectName(QLatin1String(kMainWindow));
    setWindowTitle(QStringLiteral("Brindle"));
    setAcceptDrops(true); // music files dropped from the desktop
    trackList_->setObjectName(QLatin1String(kTrackList));
    sideBar_->setObjectName(QLatin1String(kSideBar));
    detectionTimer_->setObjectName(QLatin1String(kDetectionTimer));

    // Without a supplied Ui the window makes its own dialogs and keeps them in dialogs_. With one,
    // dialogs_ stays null and the WindowUi is built on the caller's object.
    if (!ui)
        dialogs_ = std::make_unique<QtUi>(this, log_);
    ui_ = std::make_unique<WindowUi>(ui ? *ui : *dialogs_, *views_, gate_, trackList_, sideBar_, preview_, log_,
                                     detectionTimer_);
    // UpdateRun takes the WindowUi, so it can only be made once ui_ exists.
    updateRun_ = std::make_unique<UpdateRun>(store_, *ui_);

    // The trailing {} leaves databaseReads empty until the database view supplies its sink just
    // below.
    WindowContext context{this,     store_,           settings_,       *ui_,        gate_,    *views_,
                          *events_, *windowSettings_, *updateRun_,     phoneDrive_, sideBar_, trackList_,
                          log_,     preview_,         detectionTimer_, {}};
    // The diagnostic view describes every read of a database, so it comes first and lends its
    // sink to the others.
    databaseView_ = new DatabaseViewController(context, this);
    // Only the controllers constructed after this assignment see the sink, since each one receives
    // its own copy of the context.
    context.databaseReads = databaseView_->readSink();
    // One line a feature.
    trackListController_ = new TrackListController(context, editTags_, this);
    playlists_ = new PlaylistController(context, this);
    phone_ = new PhoneController(context, paths, this);
    intake_ = new IntakeController(context, this);
    update_ = new UpdateController(context, this);
    queue_ = new QueueController(context, this);
    sort_ = new SortController(context, this);
    library_ = new LibraryController(context, this);
    deleted_ = new DeletedListController(context, this);
    converter_ = new ConverterController(context, this);
    mediaPlayer_ = new MediaPlayerController(context, this);
    statistics_ = new StatisticsController(context, this);
    // Language requests from the settings reach LoadLanguage, which applies the file to all four
    // windows.
    connect(windowSettings_, &WindowSettings::languageRequested, this, &MainWindow::LoadLanguage);

    // The side panels take widgets and actions from the controllers, so they are built only after
    // every controller exists.
    buildSidePanels();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(sideBar_);
    splitter->addWidget(trackList_);
    splitter->setStretchFactor(1, 1);
    // The starting widths 201 and 543 add up to 744, the window width later passed to PlaceWindow.
    // The 201 matches the side bar's minimum width set in buildSidePanels.
    splitter->setSizes({201, 543});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    buildButtonPanel();
    // The options dialog applies the settings through the window's SettingsView. Made after the
    // button panel, so that language files list the window's captions in their order.
    options_ = new OptionsController(context, paths, *windowSettings_, this);
    buildMenus();
    // The windows are made in the program's order: this one, the options dialog, the database
    // view (with its controller), the About box.
    about_ = new AboutDialog(this);

    // Lifecycle is made once the store, the settings and the Ui port exist; its main window state
    // is created before the first RefreshViews, so that refresh shows it.
    lifecycle_ = std::make_unique<Lifecycle>(paths, store_, settings_, *ui_);
    lifecycle_->createMainWindowState();
    RefreshViews();

    PlaceWindow(*this, QSize(744, 814));
}

// Qt would otherwise delete child objects only in the QObject base destructor, which runs after
// store_, settings_, gate_ and the other members are already destroyed. Deleting the controllers
// here makes them end first.
MainWindow::~MainWindow()
{
    // The controllers, and the runs they own, end before the store, the settings and the run gate
    // that they work on.
    qDeleteAll(findChildren<FeatureController *>(Qt::FindDirectChildrenOnly));
}

Ui &MainWindow::ui()
{
    return *ui_;
}

// Starts the phone controller, applies the loaded settings, shows the phone's settings and fills
// the library list, then redraws every track view once all of that is in place.
void MainWindow::start()
{
    phone_->start();
    lifecycle_->loadAndApplySettings(windowSettings_);
    phone_->showSettings();
    library_->DisplayMediaLibrary();
    RefreshViews();
}

void MainWindow::finish()
{
    // A normal close goes through lifecycle_->close(). After a stop signal, closeQuietly returns
    // any problems as text, which is written to standard error with a newline and flushed right
    // away.
    if (!closingForSignal_) {
        lifecycle_->close();
        return;
    }
    const QString problems = lifecycle_->closeQuietly();
    if (!problems.isEmpty()) {
        std::fputs((problems + u'\n').toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

void MainWindow::closeForSignal()
{
    closingForSignal_ = true;
    // The Log panel's Abort reaches every run that can be stopped, whether it is enabled or not.
    emit log_->abortButton()->clicked();
    close();
}

void MainWindow::buildSidePanels()
{
    // Matches the side bar's starting width of 201 in the splitter.
    sideBar_->setMinimumWidth(201);
    // The Actions panel comes from the phone controller but carries the update controller's
    // action, so it is joined here, where both controllers exist.
    ActionsPanel *actions = phone_->actionsPanel();
    actions->setUpdateAction(update_->action(kUpdateMobile));
    sideBar_->addPanel(kActionsPanel, QStringLiteral("Actions"))->contentLayout()->addWidget(actions);
    sideBar_->addPanel(kPlaylistsPanel, QStringLiteral("Playlists"))
        ->contentLayout()
        ->addWidget(playlists_->playlistList());
    sideBar_->addPanel(kEditTagsPanel, QStringLiteral("Edit tags"))->contentLayout()->addWidget(editTags_);
    sideBar_->addPanel(kMediaDBPanel, QStringLiteral("Media DB"))->contentLayout()->addWidget(library_->panel());
    sideBar_->addPanel(kMediaPlayerPanel, QStringLiteral("MediaPlayer"))
        ->contentLayout()
        ->addWidget(mediaPlayer_->panel());
    sideBar_->addPanel(kConverterPanel, QStringLiteral("Music converter"))
        ->contentLayout()
        ->addWidget(converter_->panel());
    sideBar_->addPanel(kStatisticsPanel, QStringLiteral("Statistics"))
        ->contentLayout()
        ->addWidget(statistics_->panel());
    sideBar_->addPanel(kLogPanel, QStringLiteral("Log"))->contentLayout()->addWidget(log_);
    // Shown like the others so that removed tracks can be brought back; it stays open when
    // another panel opens.
    sideBar_->addPanel(kDeletedPanel, QStringLiteral("Deleted"), true)->contentLayout()->addWidget(deleted_->panel());
}

void MainWindow::buildMenus()
{
    // Both helpers give each new menu an object name so it can be looked up later. addMenu nests a
    // submenu under a parent menu, and addTopMenu adds a menu to the menu bar.
    auto addMenu = [](QMenu *parent, const char *objectName, const QString &caption) {
        QMenu *menu = parent->addMenu(caption);
        menu->setObjectName(QLatin1String(objectName));
        return menu;
    };
    auto addTopMenu = [this](const char *objectName, const QString &caption) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(objectName));
        return menu;
    };

    QMenu *file = addTopMenu(kFileMenu, QStringLiteral("&File"));
    file->addAction(options_->action(kOptions));
    // Exit calls close(), so it passes through closeEvent like any other close.
    QAction *exit = file->addAction(QStringLiteral("Exit"), this, &MainWindow::close);
    exit->setObjectName(QLatin1String(kExit));

    QMenu *phone = addTopMenu(kPhoneMenu, QStringLiteral("Mobile phone"));
    phone->addActions({phone_->action(kScanMobile), update_->action(kUpdateMobile), phone_->action(kScanForFiles),
                       phone_->action(kReadDatabase), phone_->action(kDeletePhoneDB), phone_->action(kUseDemoCard)});

    QMenu *tracklist = addTopMenu(kTracklistMenu, QStringLiteral("&Tracklist"));
    tracklist->addActions(
        {intake_->action(kAddFiles), intake_->action(kAddDirectory), playlists_->action(kCheckDeadFiles)});
    tracklist->addSeparator();
    tracklist->addActions({trackListController_->action(kRemoveSelected), trackListController_->action(kSelectAll),
                           trackListController_->action(kInvertSelection), trackListController_->action(kSelectNone)});
    addMenu(tracklist, kPlaylistMenu, QStringLiteral("Playlist"))
        ->addActions({playlists_->action(kNewPlaylist), playlists_->action(kRenamePlaylist),
                      playlists_->action(kDeletePlaylist), playlists_->action(kClearPlaylists),
                      playlists_->action(kSavePlaylistAs)});
    addMenu(tracklist, kTracklistSortMenu, QStringLiteral("Sort"))->addActions(sort_->menuActions());

    QMenu *library = addTopMenu(kMediaDatabaseMenu, QStringLiteral("Media Database"));
    // The library's own entries come first and its "Sort" submenu after them, matching the split
    // between menuActions and sortActions.
    library->addActions(library_->menuActions());
    addMenu(library, kMediaDatabaseSortMenu, QStringLiteral("Sort"))->addActions(library_->sortActions());

    addTopMenu(kQueueMenu, QStringLiteral("Queue"))
        ->addActions({queue_->action(kOpenQueue), queue_->action(kCreateQueue)});
    addTopMenu(kToolsMenu, QStringLiteral("Tools"))->addAction(databaseView_->action(kParseDatabase));

    QMenu *help = addTopMenu(kHelpMenu, QStringLiteral("Help"));
    // about_ is read when the entry is chosen, not now: buildMenus runs before the About box is
    // made, so about_ is still null at this point.
    QAction *about = help->addAction(QStringLiteral("About..."), this, [this] { about_->exec(); });
    about->setObjectName(QLatin1String(kAbout));

    // The track list's pop-up menu gathers actions from three controllers, followed by the
    // playlists' "copy to" submenu and a "Sort" submenu.
    QMenu *popup = trackListController_->popupMenu();
    popup->addActions({intake_->action(kPopupAddFiles), trackListController_->action(kPopupRemove),
                       trackListController_->action(kMoveUp), trackListController_->action(kMoveDown)});
    popup->addMenu(playlists_->copyToPlaylistMenu());
    addMenu(popup, kPopupSortMenu, QStringLiteral("Sort"))->addActions(sort_->popupActions());
}

void MainWindow::buildButtonPanel()
{
    // addToolBar gives the panel, which was created without a parent, the window as its parent.
    addToolBar(buttonPanel_);
    buttonPanel_->setObjectName(QLatin1String(kSpeedBar));
    buttonPanel_->setMovable(false);
    buttonPanel_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    buttonPanel_->setIconSize(QSize(40, 40));
    buttonPanel_->setFixedHeight(91);
    const QStyle *s = style();
    auto place = [this](QAction *action, const QIcon &icon) {
        action->setIcon(icon);
        // A tool button drops a trailing "..." from its text; the button keeps the full caption.
        action->setIconText(action->text());
        buttonPanel_->addAction(action);
    };
    // Each icon comes from the desktop theme when the theme has it, otherwise from a standard icon
    // of the current style.
    place(phone_->action(kSpeedScan),
          QIcon::fromTheme(QStringLiteral("drive-removable-media"), s->standardIcon(QStyle::SP_BrowserReload)));
    place(update_->action(kSpeedUpdateMobile),
          QIcon::fromTheme(QStringLiteral("document-send"), s->standardIcon(QStyle::SP_ArrowRight)));
    place(intake_->action(kSpeedAddFile), s->standardIcon(QStyle::SP_FileIcon));
    place(intake_->action(kSpeedAddDirectory), s->standardIcon(QStyle::SP_DirIcon));
    place(trackListController_->action(kSpeedRemove), s->standardIcon(QStyle::SP_TrashIcon));
    place(trackListController_->action(kSpeedMoveDown), s->standardIcon(QStyle::SP_ArrowDown));
    place(trackListController_->action(kSpeedMoveUp), s->standardIcon(QStyle::SP_ArrowUp));
}

void MainWindow::RefreshViews()
{
    views_->RefreshViews();
}

void MainWindow::ClosePreview()
{
    preview_->close();
}

void MainWindow::AddLogLine(const QString &message)
{
    ui_->addLogLine(message);
}

void MainWindow::LoadLanguage(const QString &path)
{
    // windows() gives the loader its four target windows.
    LanguageLoader::LoadLanguage(path, windows());
}

QList<QWidget *> MainWindow::windows()
{
    return {this, options_->dialog(), databaseView_->view(), about_};
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Files deleted from the phone that its database still lists: the user may update it first,
    // unless a stop signal closes the window, which asks nothing.
    if (!closingForSignal_ && !update_->closeRequested()) {
        // Ignoring the event keeps the window open; this happens only when no stop signal is
        // pending and update_->closeRequested() returns false.
        event->ignore();
        return;
    }
    // Lifecycle is told of the close first; the preview is then closed so it lets go of its file
    // before the window goes.
    lifecycle_->closeRequest();
    ClosePreview();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted here; which of them are usable files is decided only on
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = TrackListView::DroppedFiles(event->mimeData());
    // When nothing usable remains, the drop is left unaccepted and the intake controller is never
    // called.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    intake_->DropFiles(paths);
}
