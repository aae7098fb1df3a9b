#pragma once

#include "settings/Settings.h"
#include "settings/SettingsView.h"
#include "settings/ProgramPaths.h"
#include "phonedb/PhoneScan.h"
#include "platform/SystemVolumes.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTemplates.h"
#include "transfer/CardDetection.h"

#include <QMainWindow>

#include <memory>

class ActionsPanel;
class CardLibrary;
class CollapsiblePanel;
class EditTagsPanel;
class InfoHintPanel;
class Lifecycle;
class LogPanel;
class MediaPreview;
class PlaylistListWidget;
class QTimer;
class QToolBar;
class QAction;
class QIcon;
class QMenu;
class SidePanelBar;
class TrackListModel;
class TrackListView;
class Ui;

// The main window: it owns the track store, the settings and every view of them, and its
// handlers (named after the control and the event) call the commands of the subsystem folders
// and refresh. Creating it reads the media library of the program folder.
class MainWindow : public QMainWindow, public SettingsView, private PhoneScanHost, private CardDetectionHost
{
    Q_OBJECT

public:
    // `ui` answers questions and takes log lines; without one the window uses real dialogs.
    explicit MainWindow(const ProgramPaths &paths, Ui *ui = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads and applies the settings (the language included) and names the first playlist.
    void start();
    // Writes the settings and the media library; call once the window has closed.
    void finish();

    TrackStore &store() { return store_; }
    Settings &settings() { return settings_; }
    Ui &ui() { return *ui_; }

    // The phone's drive letter (PhoneDrive), the selection of the phone-drive selector.
    QChar phoneDrive() const { return phoneDrive_; }
    void setPhoneDrive(QChar letter);
    // Gives the system drives their letters afresh and lists the drives the selector offers.
    void refreshDrives();
    // Where the mounted volumes come from (the system unless a test says otherwise) and the
    // card library; set before start().
    void setVolumeSource(VolumeSource volumes) { volumes_ = std::move(volumes); }
    void setCardLibrary(std::unique_ptr<CardLibrary> library);
    const PhoneScan &phoneScan() const { return *phoneScan_; }
    const CardDetection *cardDetection() const { return detection_.get(); }

    // Redisplays the track list from the selected playlist (and the panels that show a track).
    void RefreshViews();
    // Stops the preview and lets go of its file.
    void ClosePreview();
    void AddLogLine(const QString &message);

    TrackListView *trackList() const { return JvPlaylist; }
    PlaylistListWidget *playlistList() const { return ListBoxPlayLists; }
    SidePanelBar *sideBar() const { return sideBar_; }
    CollapsiblePanel *panel(const QString &caption) const;
    EditTagsPanel *editTags() const { return editTags_; }
    LogPanel *logPanel() const { return log_; }
    InfoHintPanel *infoHint() const { return hint_; }
    MediaPreview *preview() const { return preview_; }
    QToolBar *speedBar() const { return SpeedBar; }
    ActionsPanel *actionsPanel() const { return actions_; }
    QTimer *detectionTimer() const { return TransFlashTimer; }

    // Command handlers.
    void btnRemoveClick();
    void MoveUp2Click();
    void MoveDown2Click();
    void Selectall1Click();
    void Inverseselection1Click();
    void Selectnone1Click();
    void Exit1Click();
    void JvSpeedItem1Click();
    // Clicks and keys of the track list.
    void JvPlaylistClick();
    void JvPlaylistDblClick();
    void JvPlaylistDragDrop(int from, int to);
    void ListBoxPlayListsClick();
    void TagTyped(const QString &column, const QString &text);

    // The phone (mainPhone.cpp).
    void btnScanClick();
    void ReadiTuneDB1Click();
    void btnScanMobileClick();
    void btnResetProgClick();
    void DeletephoneDB1Click();
    void TransFlashTimerTimer();

    // Playlists (mainPlaylists.cpp).
    void mbNewPlstClick();
    void Renameplaylist1Click();
    void Deleteplaylist1Click();
    void Clearplaylists2Click();
    // Copies the selected lines of the track list into playlist entry `entry`.
    void CopyToPlayListPopup1Click(int entry);
    void ListBoxPlayListsDragDrop(int entry);
    void Checkforbadfiles1Click();

    // Adding music (mainIntake.cpp).
    void btnAddFileClick();
    void btnAddDIRClick();
    void DropFiles(const QStringList &paths);

    // What applying the settings changes in the window.
    void setDriveSelectorVisible(bool visible) override;
    void setDetectionTimerEnabled(bool enabled) override;
    void setDetectionInterval(int milliseconds) override;
    void setButtonPanelVisible(bool visible) override;
    void setOfferedDriveTypes(const QList<DriveType> &types) override;
    void loadLanguage(const QString &languageFile) override;
    void setTrackListWordWrap(bool wrap) override;
    void setInfoHintDelays(int showAfterMs, int hideAfterMs) override;
    void showConverterGroups(const Settings &settings) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // PhoneScanHost
    void setTrackListEnabled(bool enabled) override;
    void setPanelOpen(Panel panel, bool open) override;
    void resetWindow() override;
    void betweenFiles() override;
    // CardDetectionHost
    bool autoDetectOn() const override;
    bool autoReadDBOn() const override;
    int detectIntervalMs() const override;
    void setDetectionPeriod(int milliseconds) override;
    void selectDetectedDrive(QChar letter) override;
    void runAutomaticScan() override;

    PhoneScan::Options scanOptions() const;
    void buildActionsPanel();
    void buildPhoneMenu();
    void showDriveSelector();
    // Lists the drives of the table in the selector; until a phone drive is chosen, the first.
    void listDrives();
    void buildMenus();
    void buildSpeedBar();
    QAction *addSpeedButton(const QIcon &icon, const QString &caption, void (MainWindow::*handler)());
    void buildSidePanels();
    void panelOpened(CollapsiblePanel *panel);
    QString lineText(int row) const;
    QString hintText(int row) const;
    void showPlaylistNames();
    void buildPlaylistMenus(QMenu *tracklistMenu);
    QMenu *copyToPlaylistMenu(QWidget *parent);
    // Runs an add command with the track list locked and the window responsive.
    template <typename Command> void runIntake(Command command);

    TrackStore store_;
    Settings settings_;
    TrackTexts texts_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<Ui> ownUi_;
    Ui *ui_ = nullptr;
    QChar phoneDrive_;
    QList<DriveType> offeredDriveTypes_;
    bool driveSelectorVisible_ = true;
    VolumeSource volumes_;
    std::unique_ptr<PhoneScan> phoneScan_;
    std::unique_ptr<CardLibrary> cardLibrary_;
    std::unique_ptr<CardDetection> detection_;
    QString installFolder_;

    TrackListModel *model_ = nullptr;
    TrackListView *JvPlaylist = nullptr;
    PlaylistListWidget *ListBoxPlayLists = nullptr;
    SidePanelBar *sideBar_ = nullptr;
    EditTagsPanel *editTags_ = nullptr;
    LogPanel *log_ = nullptr;
    InfoHintPanel *hint_ = nullptr;
    MediaPreview *preview_ = nullptr;
    QToolBar *SpeedBar = nullptr;
    ActionsPanel *actions_ = nullptr;
    QTimer *TransFlashTimer = nullptr;
};
