#include "shell/MainWindow.h"

#include "ActionsPanel.h"
#include "CollapsiblePanel.h"
#include "EditTagsPanel.h"
#include "InfoHintPanel.h"
#include "settings/Lifecycle.h"
#include "LogPanel.h"
#include "MediaPlayerPanel.h"
#include "PhoneDriveWidget.h"
#include "PlaylistListWidget.h"
#include "QtUi.h"
#include "SidePanelBar.h"
#include "SidePanelCaptions.h"
#include "TrackListView.h"
#include "shell/AboutDialog.h"
#include "platform/DriveTable.h"
#include "platform/CardLibrary.h"
#include "platform/MediaPreview.h"
#include "i18n/MessageTexts.h"
#include "trackstore/TrackListEditing.h"
#include "trackstore/TrackListModel.h"
#include "trackstore/Playlists.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace SidePanelCaptions;

MainWindow::MainWindow(const ProgramPaths &paths, Ui *ui, QWidget *parent)
    : QMainWindow(parent)
    , volumes_(MountedVolumes)
    , installFolder_(paths.installFolder)
    , preview_(new MediaPreview(this))
{
    setWindowTitle(QStringLiteral("Brindle"));
    resize(744, 814);
    setAcceptDrops(true); // music files dropped from the desktop

    JvPlaylist = new TrackListView(this);
    model_ = new TrackListModel(store_, [this](int row) { return lineText(row); }, this);
    JvPlaylist->setModel(model_);

    log_ = new LogPanel(this);
    if (ui) {
        ui_ = ui;
    } else {
        ownUi_ = std::make_unique<QtUi>(this, log_, [this] { RefreshViews(); });
        ui_ = ownUi_.get();
    }
    phoneScan_ = std::make_unique<PhoneScan>(store_, *ui_, static_cast<PhoneScanHost &>(*this));
    offeredDriveTypes_ = OfferedDriveTypes(true);
    TransFlashTimer = new QTimer(this);
    connect(TransFlashTimer, &QTimer::timeout, this, &MainWindow::TransFlashTimerTimer);

    buildSidePanels();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(sideBar_);
    splitter->addWidget(JvPlaylist);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({201, 543});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    buildMenus();
    buildSpeedBar();

    hint_ = new InfoHintPanel(JvPlaylist->viewport(), this);
    hint_->setHasLines([this] { return model_->rowCount() > 0; });
    hint_->setTextAt([this](const QPoint &point) {
        const int line = JvPlaylist->lineAt(point);
        const int row = TrackListEditing::RowOfLine(store_, line);
        return row < 0 ? QString() : hintText(row);
    });
    connect(hint_, &InfoHintPanel::activated, this, [this](const QPoint &point) {
        sideBar_->close(panel(kEditTags));
        JvPlaylist->focusLine(JvPlaylist->lineAt(point));
        JvPlaylistClick();
    });

    connect(JvPlaylist, &TrackListView::removeRequested, this, &MainWindow::btnRemoveClick);
    connect(JvPlaylist, &TrackListView::moveUpRequested, this, &MainWindow::MoveUp2Click);
    connect(JvPlaylist, &TrackListView::moveDownRequested, this, &MainWindow::MoveDown2Click);
    connect(JvPlaylist, &TrackListView::lineDragged, this, &MainWindow::JvPlaylistDragDrop);
    connect(JvPlaylist, &TrackListView::lineClicked, this, &MainWindow::JvPlaylistClick);
    connect(JvPlaylist, &TrackListView::lineDoubleClicked, this, &MainWindow::JvPlaylistDblClick);
    connect(JvPlaylist, &TrackListView::pointerEntered, hint_, &InfoHintPanel::pointerEntered);
    connect(JvPlaylist, &TrackListView::pointerMoved, hint_, &InfoHintPanel::pointerMoved);
    connect(JvPlaylist, &TrackListView::pointerLeft, hint_, &InfoHintPanel::pointerLeft);

    editTags_->setTimeFormatter([](const QString &time) { return FormatPlayTime(time); });

    lifecycle_ = std::make_unique<Lifecycle>(paths, store_, settings_, *ui_);
    lifecycle_->createMainWindowState();
    showPlaylistNames();

    // The drives named so far ([DRIVES]); the system's volumes join them at start().
    listDrives();

    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::start()
{
    if (!cardLibrary_)
        setCardLibrary(OpenCardLibrary(installFolder_, DriveTable::Instance(), volumes_));
    lifecycle_->loadAndApplySettings(this);
    actions_->readDatabaseBox()->setChecked(settings_.readDB);
    actions_->readFilesBox()->setChecked(settings_.readFiles);
    texts_ = TrackTextsOf(settings_);
    hint_->setEnabledHints(settings_.infoHints);
    showPlaylistNames();
    RefreshViews();
}

void MainWindow::finish()
{
    lifecycle_->close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    lifecycle_->closeRequest();
    ClosePreview();
    event->accept();
}

void MainWindow::setDriveSelectorVisible(bool visible)
{
    driveSelectorVisible_ = visible;
    showDriveSelector();
}

void MainWindow::showDriveSelector()
{
    actions_->driveSelector()->setVisible(driveSelectorVisible_);
}

void MainWindow::setDetectionTimerEnabled(bool enabled)
{
    if (enabled)
        TransFlashTimer->start();
    else
        TransFlashTimer->stop();
}

void MainWindow::setDetectionInterval(int milliseconds)
{
    TransFlashTimer->setInterval(milliseconds);
}

void MainWindow::setButtonPanelVisible(bool visible)
{
    SpeedBar->setVisible(visible);
}

void MainWindow::setOfferedDriveTypes(const QList<DriveType> &types)
{
    offeredDriveTypes_ = types;
    refreshDrives();
}

void MainWindow::loadLanguage(const QString &)
{
    // Language files are read by the translation step; English is built in.
}

void MainWindow::setTrackListWordWrap(bool wrap)
{
    JvPlaylist->setWordWrap(wrap);
    // Wrapped lines differ in height; unwrapped lines keep the fast uniform layout.
    JvPlaylist->setUniformItemSizes(!wrap);
    JvPlaylist->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void MainWindow::setInfoHintDelays(int showAfterMs, int hideAfterMs)
{
    hint_->setDelays(showAfterMs, hideAfterMs);
}

void MainWindow::showConverterGroups(const Settings &)
{
    // The converter groups live in the options dialog.
}

void MainWindow::buildSidePanels()
{
    sideBar_ = new SidePanelBar(this);
    sideBar_->setMinimumWidth(201);
    buildActionsPanel();

    ListBoxPlayLists = new PlaylistListWidget(this);
    ListBoxPlayLists->setMinimumHeight(160);
    connect(ListBoxPlayLists, &QListWidget::itemClicked, this, &MainWindow::ListBoxPlayListsClick);
    connect(ListBoxPlayLists, &QListWidget::itemDoubleClicked, this, &MainWindow::Renameplaylist1Click);
    connect(ListBoxPlayLists, &PlaylistListWidget::droppedOnEntry, this, &MainWindow::ListBoxPlayListsDragDrop);
    sideBar_->addPanel(tr("Playlists"))->contentLayout()->addWidget(ListBoxPlayLists);

    editTags_ = new EditTagsPanel(store_, this);
    connect(editTags_, &EditTagsPanel::tagTyped, this, &MainWindow::TagTyped);
    sideBar_->addPanel(tr("Edit tags"))->contentLayout()->addWidget(editTags_);

    sideBar_->addPanel(tr("MediaPlayer"))->contentLayout()->addWidget(new MediaPlayerPanel(*preview_, this));
    sideBar_->addPanel(tr("Log"))->contentLayout()->addWidget(log_);

    connect(sideBar_, &SidePanelBar::panelOpened, this, &MainWindow::panelOpened);
    connect(sideBar_, &SidePanelBar::panelClosed, this, [this](CollapsiblePanel *closed) {
        if (closed->caption() == kActions)
            showDriveSelector();
    });
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("Exit"), this, &MainWindow::Exit1Click);

    buildPhoneMenu();

    QMenu *tracklist = menuBar()->addMenu(tr("&Tracklist"));
    tracklist->addAction(tr("Add file(s)..."), this, &MainWindow::btnAddFileClick);
    tracklist->addAction(tr("Add directory..."), this, &MainWindow::btnAddDIRClick);
    tracklist->addAction(tr("Check for dead files"), this, &MainWindow::Checkforbadfiles1Click);
    tracklist->addSeparator();
    QAction *remove = tracklist->addAction(tr("Remove selected"), this, &MainWindow::btnRemoveClick);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut); // the list handles Delete itself
    QAction *selectAll = tracklist->addAction(tr("Select all"), this, &MainWindow::Selectall1Click);
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    tracklist->addAction(tr("Invert selection"), this, &MainWindow::Inverseselection1Click);
    tracklist->addAction(tr("Select none"), this, &MainWindow::Selectnone1Click);
    buildPlaylistMenus(tracklist);

    QMenu *help = menuBar()->addMenu(tr("Help"));
    help->addAction(tr("About..."), this, &MainWindow::JvSpeedItem1Click);

    // The track list's pop-up menu.
    JvPlaylist->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(JvPlaylist, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        QMenu menu(this);
        menu.addAction(tr("Add file(s)..."), this, &MainWindow::btnAddFileClick);
        menu.addAction(tr("Remove file(s)"), this, &MainWindow::btnRemoveClick);
        menu.addAction(tr("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up), this, &MainWindow::MoveUp2Click);
        menu.addAction(tr("Move &Down"), QKeySequence(Qt::CTRL | Qt::Key_Down), this, &MainWindow::MoveDown2Click);
        // Built afresh on each opening from the playlists as they are now.
        menu.addMenu(copyToPlaylistMenu(&menu));
        menu.exec(JvPlaylist->viewport()->mapToGlobal(point));
    });
}

void MainWindow::buildSpeedBar()
{
    SpeedBar = addToolBar(tr("Buttons"));
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setMovable(false);
    SpeedBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedBar->setIconSize(QSize(40, 40));
    SpeedBar->setFixedHeight(91);
    QStyle *s = style();
    addSpeedButton(QIcon::fromTheme(QStringLiteral("drive-removable-media"), s->standardIcon(QStyle::SP_BrowserReload)),
                   tr("Scan mobile..."), &MainWindow::btnScanClick);
    addSpeedButton(s->standardIcon(QStyle::SP_FileIcon), tr("Add file(s)..."), &MainWindow::btnAddFileClick)
        ->setToolTip(tr("Add file(s) to tracklist"));
    addSpeedButton(s->standardIcon(QStyle::SP_DirIcon), tr("Add directory..."), &MainWindow::btnAddDIRClick)
        ->setToolTip(tr("Add files from directory and sub-directories to tracklist"));
    addSpeedButton(s->standardIcon(QStyle::SP_TrashIcon), tr("Remove"), &MainWindow::btnRemoveClick);
    addSpeedButton(s->standardIcon(QStyle::SP_ArrowDown), tr("Move down"), &MainWindow::MoveDown2Click);
    addSpeedButton(s->standardIcon(QStyle::SP_ArrowUp), tr("Move up"), &MainWindow::MoveUp2Click);
}

QAction *MainWindow::addSpeedButton(const QIcon &icon, const QString &caption, void (MainWindow::*handler)())
{
    QAction *action = SpeedBar->addAction(icon, caption, this, handler);
    // A tool button drops a trailing "..." from its text; the button keeps the full caption.
    action->setIconText(caption);
    return action;
}

CollapsiblePanel *MainWindow::panel(const QString &caption) const
{
    return sideBar_->panel(caption);
}

void MainWindow::panelOpened(CollapsiblePanel *opened)
{
    if (opened->caption() == kMediaPlayer)
        JvPlaylistClick();
    else if (opened->caption() == kActions)
        showDriveSelector();
}

QString MainWindow::lineText(int row) const
{
    return FormatTrackLine(store_.TrackListHolder(), row, TrackLineKind::TrackList, texts_);
}

QString MainWindow::hintText(int row) const
{
    // The hint's lines are separated by CR LF; the label wants plain line breaks.
    return FormatHintText(store_.TrackListHolder(), row, texts_).value_or(QString()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void MainWindow::showPlaylistNames()
{
    ListBoxPlayLists->clear();
    ListBoxPlayLists->addItems(store_.PlaylistNames());
    ListBoxPlayLists->setCurrentRow(store_.SelectedPlaylist());
}

void MainWindow::RefreshViews()
{
    showPlaylistNames();
    model_->refresh();
    editTags_->reshow();
}

void MainWindow::ClosePreview()
{
    preview_->close();
}

void MainWindow::AddLogLine(const QString &message)
{
    ui_->addLogLine(message);
}

void MainWindow::btnRemoveClick()
{
    const TrackListEditing::RemoveResult result =
        TrackListEditing::RemoveSelected(store_, JvPlaylist->selectedLines(), phoneDrive_, *ui_);
    if (result.cancelled)
        return;
    RefreshViews();
    if (!result.undeletedFiles.isEmpty())
        ui_->warn(tr("These files could not be deleted from the phone:\r%1").arg(result.undeletedFiles.join(u'\r')));
}

void MainWindow::MoveUp2Click()
{
    const int line = TrackListEditing::MoveUp(store_, JvPlaylist->focusedLine());
    if (line < 0)
        return;
    RefreshViews();
    JvPlaylist->focusLine(line);
}

void MainWindow::MoveDown2Click()
{
    const int line = TrackListEditing::MoveDown(store_, JvPlaylist->focusedLine());
    if (line < 0)
        return;
    RefreshViews();
    JvPlaylist->focusLine(line);
}

void MainWindow::JvPlaylistDragDrop(int from, int to)
{
    const int line = TrackListEditing::MoveByDrag(store_, from, to);
    if (line < 0)
        return;
    RefreshViews();
    JvPlaylist->focusLine(line);
}

void MainWindow::Selectall1Click()
{
    JvPlaylist->selectAll();
}

void MainWindow::Inverseselection1Click()
{
    JvPlaylist->invertSelection();
}

void MainWindow::Selectnone1Click()
{
    RefreshViews();
}

void MainWindow::Exit1Click()
{
    close();
}

void MainWindow::JvSpeedItem1Click()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::JvPlaylistClick()
{
    const int row = TrackListEditing::RowOfLine(store_, JvPlaylist->focusedLine());
    if (row < 0)
        return;
    editTags_->showTrack(row);
    if (panel(kMediaPlayer)->isExpanded())
        preview_->load(store_.GetTrackField(row, FieldFileName));
}

void MainWindow::JvPlaylistDblClick()
{
    if (JvPlaylist->focusedLine() < 0 || !panel(kMediaPlayer)->isExpanded())
        sideBar_->open(panel(kEditTags));
    else
        preview_->play();
    JvPlaylist->focusLine(JvPlaylist->lineAt(hint_->rememberedPointer()));
}

void MainWindow::ListBoxPlayListsClick()
{
    const int entry = ListBoxPlayLists->currentRow();
    if (entry >= 0)
        SelectPlaylist(store_, *ui_, entry);
}

void MainWindow::TagTyped(const QString &column, const QString &text)
{
    if (!TrackListEditing::StoreTagEdit(store_, editTags_->shownTrack(), column, text))
        return;
    const int line = JvPlaylist->focusedLine();
    RefreshViews();
    JvPlaylist->focusLine(line);
}
