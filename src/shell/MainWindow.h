#pragma once

#include "platform/RunGate.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "trackstore/TrackStore.h"

#include <QMainWindow>

#include <memory>

class AboutDialog;
class ConverterController;
class DatabaseViewController;
class DeletedListController;
class EditTagsPanel;
class IntakeController;
class LibraryController;
class Lifecycle;
class LogPanel;
class MediaPlayerController;
class MediaPreview;
class OptionsController;
class PhoneController;
class PlaylistController;
class QueueController;
class QTimer;
class QToolBar;
class SidePanelBar;
class StatisticsController;
class SortController;
class TrackListController;
class TrackListView;
class Ui;
class UpdateController;
class UpdateRun;
class ViewRefresh;
class WindowEvents;
class WindowSettings;
class WindowUi;

// The main window ("Form1"): it owns the track store, the settings, the run gate, the update run
// and the shared widgets, makes one controller per feature and places what each gives it in the
// menus, the button panel and the side bar. It connects no controller to another: features reach
// each other through the window context. The commands live in the controllers and the subsystem
// folders. Creating it reads the media library of the program folder.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `ui` answers questions and takes log lines; without one the window uses real dialogs.
    explicit MainWindow(const ProgramPaths &paths, Ui *ui = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads and applies the settings (the language included) and names the first playlist.
    void start();
    // Writes the settings and the media library; call once the window has closed. After a close
    // for a stop signal, problems go to standard error instead of a message box.
    void finish();
    // The close that a stop signal (a session's end, a service stop, Ctrl+C) asks for: every run
    // is aborted as Abort does, nothing is asked, and the window closes without waiting for any
    // run to end.
    void closeForSignal();

    TrackStore &store() { return store_; }
    Settings &settings() { return settings_; }
    RunGate &gate() { return gate_; }
    Ui &ui();

    TrackListController &trackList() { return *trackListController_; }
    PlaylistController &playlists() { return *playlists_; }
    PhoneController &phone() { return *phone_; }
    IntakeController &intake() { return *intake_; }
    UpdateController &update() { return *update_; }
    OptionsController &options() { return *options_; }
    StatisticsController &statistics() { return *statistics_; }
    SortController &sorting() { return *sort_; }
    LibraryController &library() { return *library_; }
    DeletedListController &deletedList() { return *deleted_; }
    ConverterController &converter() { return *converter_; }
    DatabaseViewController &databaseView() { return *databaseView_; }
    QueueController &queue() { return *queue_; }

    // Redisplays every view that shows tracks, through the one refresh signal.
    void RefreshViews();
    // Stops the preview and lets go of its file.
    void ClosePreview();
    void AddLogLine(const QString &message);

    // Puts the language file at `path` (a host path) into the four windows and the message
    // texts; a missing or broken file changes nothing.
    void LoadLanguage(const QString &path);

    // The four windows language files address: this one ("Form1"), the options dialog ("Form2"),
    // the database view ("FormDecrypt") and the About box ("AboutBox").
    QList<QWidget *> windows();
    // The About box ("AboutBox"), made hidden with the window.
    AboutDialog *aboutBox() const { return about_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildSidePanels();
    void buildMenus();
    void buildButtonPanel();

    TrackStore store_;
    Settings settings_;
    RunGate gate_;
    std::unique_ptr<Ui> dialogs_;
    std::unique_ptr<WindowUi> ui_;
    std::unique_ptr<Lifecycle> lifecycle_;
    QChar phoneDrive_; // PhoneDrive
    bool closingForSignal_ = false;

    ViewRefresh *views_;
    WindowEvents *events_;
    TrackListView *trackList_;
    SidePanelBar *sideBar_;
    LogPanel *log_;
    EditTagsPanel *editTags_;
    MediaPreview *preview_;
    QTimer *detectionTimer_;
    QToolBar *buttonPanel_;
    WindowSettings *windowSettings_;
    // Made after the Ui port and ended before it.
    std::unique_ptr<UpdateRun> updateRun_;

    TrackListController *trackListController_ = nullptr;
    PlaylistController *playlists_ = nullptr;
    PhoneController *phone_ = nullptr;
    IntakeController *intake_ = nullptr;
    UpdateController *update_ = nullptr;
    SortController *sort_ = nullptr;
    LibraryController *library_ = nullptr;
    DeletedListController *deleted_ = nullptr;
    ConverterController *converter_ = nullptr;
    DatabaseViewController *databaseView_ = nullptr;
    QueueController *queue_ = nullptr;
    MediaPlayerController *mediaPlayer_ = nullptr;
    OptionsController *options_ = nullptr;
    StatisticsController *statistics_ = nullptr;
    AboutDialog *about_ = nullptr;
};
