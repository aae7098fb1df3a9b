// The options dialog and the "Statistics" panel in the main window, as a user reaches them.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "settings/ActiveUploadPath.h"
#include "shell/CollapsiblePanel.h"
#include "shell/MainWindow.h"
#include "shell/OptionsController.h"
#include "shell/OptionsDialog.h"
#include "shell/PhoneController.h"
#include "shell/SidePanelBar.h"
#include "shell/StatisticsController.h"
#include "shell/StatisticsPanel.h"
#include "shell/TrackListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Drives the whole MainWindow. Settings live in a fresh temporary folder for each test, and drive
// E maps to a temporary card folder, so the options dialog and the statistics panel are reached
// the way a user reaches them.
class OptionsWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> programFolder_;
    // One card folder for the whole test object; each init() maps drive E to it again after
    // cleanup() clears the table.
    QTemporaryDir card_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // The volume source gives an empty list, so no real volume reaches the phone controller. The
    // window is shown and waited on until exposed before any test touches it.
    void startWindow()
    {
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_->path(), programFolder_->path()),
                                               &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Close, finish, then destroy. The restart tests depend on the settings this sequence leaves
    // in the program folder.
    void exitWindow()
    {
        window_->close();
        window_->finish();
        window_.reset();
    }

    // Writes the settings file the next startWindow() loads, replacing any earlier one.
    void writeSettingsFile(const QByteArray &text)
    {
        QFile file(programFolder_->filePath("brindle.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Chooses "Options" in the File menu and, while the dialog is open, does what `edit` says.
    void inOptions(const std::function<void(OptionsDialog *)> &edit)
    {
        // The dialog already exists before Options is chosen, so it can be found by name and the
        // edit queued on it.
        OptionsDialog *dialog = Named<OptionsDialog>(window_.get(), "Form2");
        bool edited = false;
        // Queued with a zero delay, the edit runs on the event loop while the dialog is open.
        // `edited` confirms that it ran before trigger() returned.
        QTimer::singleShot(0, dialog, [&] {
            QVERIFY(dialog->isVisible());
            edit(dialog);
            edited = true;
            // An edit that ends with OK or Defaults has already closed the dialog. Otherwise it is
            // closed here, so the dialog does not stay open after the edit.
            if (dialog->isVisible())
                dialog->close();
        });
        // The action must be reachable from the File menu, not just exist somewhere in the window.
        QAction *options = Named<QAction>(window_.get(), "btnOptions");
        QVERIFY(Named<QMenu>(window_.get(), "File1")->actions().contains(options));
        options->trigger();
        QVERIFY(edited);
    }

    // Looks up a control inside the open dialog by object name, for use in the edit callbacks.
    template <typename T> static T *In(QWidget *dialog, const char *name) { return Named<T>(dialog, name); }

    // Collapsible side panels are looked up through the side bar by their object names.
    CollapsiblePanel *Panel(const char *objectName)
    {
        return Named<SidePanelBar>(window_.get(), "sbSidePanels")->panel(QLatin1String(objectName));
    }

    // The text of a named label in the window, used for the statistics readouts.
    QString Readout(const char *name) { return Named<QLabel>(window_.get(), name)->text(); }

private slots:
    // Each test gets a new program folder and a running window. Drive E points at the card folder,
    // and LAME is present.
    void init()
    {
        programFolder_ = std::make_unique<QTemporaryDir>();
        DriveTable::Instance().setDrive(u'E', card_.path());
        ui_ = FakeUi();
        // A LAME that is there, so that applying warns of nothing.
        writeSettingsFile("[ENCODING]\nLAME=/bin/sh\n");
        startWindow();
    }

    // The drive table and the active upload path are global, so both are reset for the next test.
    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
        SetActiveUploadPath(DefaultUploadPath());
    }

    // What a new user does: changes the display and rename templates, the upload folder and the
    // encoder settings, presses OK, sees the track list redrawn, quits and starts again.
    void choicesTakeEffectAtOkAndSurviveARestart()
    {
        // The track's time "3:5" is shown padded as "03:05" in the list.
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Foo"},
                                                    {TrackColumn::Title, "Bar"},
                                                    {TrackColumn::Album, "LP"},
                                                    {TrackColumn::Time, "3:5"},
                                                    {TrackColumn::FileName, "/music/a.mp3"}});
        store.PlaylistRows(0) << "0";
        window_->RefreshViews();
        auto *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        // The default display template gives "1. Foo - Bar (03:05)" for this track.
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("1. Foo - Bar (03:05)"));

        inOptions([](OptionsDialog *dialog) {
            In<QComboBox>(dialog, "comboShowTracksAs")->setCurrentIndex(3); // "<album> - <title> (<time>)"
            In<QComboBox>(dialog, "comboRNTO")->setEditText("<artist>_<title><ext>");
            In<QLineEdit>(dialog, "edUpload")->setText("\\mobile\\music\\");
            In<QComboBox>(dialog, "cbBitrate")->setEditText("160");
            In<QComboBox>(dialog, "ComboMP3BitrateMode")->setCurrentIndex(1);
            In<QComboBox>(dialog, "ComboVBRMP3MAX")->setEditText("192");
            In<QPushButton>(dialog, "btnOK")->click();
        });
        // OK redraws the list at once with the album template, with no restart needed.
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("1. LP - Bar (03:05)"));
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\mobile\\music\\"));
        QVERIFY(ui_.warnings.isEmpty());

        // A full exit and start proves the choices were saved to the file and loaded back.
        exitWindow();
        startWindow();
        const Settings &settings = window_->settings();
        QCOMPARE(settings.showTracksAs, QStringLiteral("<album> - <title> (<time>)"));
        QCOMPARE(settings.renameTo, QStringLiteral("<artist>_<title><ext>"));
        QCOMPARE(settings.uploadPath, QStringLiteral("\\mobile\\music\\"));
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\mobile\\music\\"));
        // The maximum bitrate is kept as the text typed into the list.
        QCOMPARE(settings.maxBitrate, QStringLiteral("160"));
        QCOMPARE(settings.defaultConverterSet.mp3BitrateMode, 1);
        QCOMPARE(settings.defaultConverterSet.mp3VbrMax, QStringLiteral("192"));
        // The reopened dialog shows the stored template and, since VBR mode was saved, the VBR
        // panel.
        inOptions([](OptionsDialog *dialog) {
            QCOMPARE(In<QComboBox>(dialog, "comboRNTO")->currentText(), QStringLiteral("<artist>_<title><ext>"));
            QVERIFY(!In<QWidget>(dialog, "pnlMP3VBR")->isHidden());
        });
    }

    // Defaults clears auto-detection in the settings but leaves the window's detection timer
    // running. Only OK stops it.
    void resetKeepsTheDetectionTimerRunningUntilOk()
    {
        exitWindow();
        // Detection on, with drive E mapped to the card, so the timer is running after start.
        writeSettingsFile("[SETTINGS]\nAutoDetect=1\n[ENCODING]\nLAME=/bin/sh\n[DRIVES]\nE=" + card_.path().toUtf8() +
                          "\n");
        startWindow();
        QTimer *timer = Named<QTimer>(window_.get(), "TransFlashTimer");
        QVERIFY(timer->isActive());
        inOptions([](OptionsDialog *dialog) {
            QVERIFY(In<QCheckBox>(dialog, "cbAutoDetect")->isChecked());
            In<QPushButton>(dialog, "btnDefaults")->click();
        });
        // The setting is off at once, but nothing has been applied yet.
        QVERIFY(!window_->settings().autoDetect);
        QVERIFY(timer->isActive());
        inOptions([](OptionsDialog *dialog) {
            QVERIFY(!In<QCheckBox>(dialog, "cbAutoDetect")->isChecked());
            In<QPushButton>(dialog, "btnOK")->click();
        });
        // The timer stops only once OK applies the reset settings.
        QVERIFY(!timer->isActive());
    }

    // The window makes the options dialog before it loads the settings.
    void bothDetectionBoxesShowWhenTheDialogFirstOpens()
    {
        // Restarts with detection on to check what the dialog shows the first time it opens in a
        // real window.
        exitWindow();
        writeSettingsFile("[SETTINGS]\nAutoDetect=1\n[ENCODING]\nLAME=/bin/sh\n");
        startWindow();
        inOptions([](OptionsDialog *dialog) {
            QVERIFY(In<QCheckBox>(dialog, "cbAutoDetect")->isChecked());
            QVERIFY(!In<QCheckBox>(dialog, "cbOnlyRemovable")->isHidden());
        });
    }

    // Statistics are computed when the panel opens, not when the track list changes. The locale
    // fixes number formatting such as the thousands separator.
    void statisticsRefreshWhenThePanelOpens()
    {
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Time, "3:20"},
                                                    {TrackColumn::BitRate, "320"},
                                                    {TrackColumn::Size, "8192000"},
                                                    {TrackColumn::FileName, "/music/a.mp3"}});
        StatisticsPanel *panel = window_->statistics().panel();
        panel->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // With figures 1048576000 and 262144000, used space is (1048576000 - 262144000) /
        // 1048576000 = 75%.
        panel->setDriveFiguresSource([](QChar) { return DriveFigures{1048576000, 262144000}; });
        // The track is already in the store, but the panel has not been opened, so the readout is
        // still 0.
        QCOMPARE(Readout("lblTotalFiles"), QStringLiteral("0"));

        SidePanelBar *bar = Named<SidePanelBar>(window_.get(), "sbSidePanels");
        // Opening Statistics collapses the Log panel opened just before it.
        bar->open(Panel("jvGroupLog"));
        bar->open(Panel("jvGroupStatistics"));
        QVERIFY(!Panel("jvGroupLog")->isExpanded());
        QCOMPARE(Readout("lblDrive"), QStringLiteral("E:"));
        QCOMPARE(Readout("lblUsedSpace"), QStringLiteral("75%"));
        QCOMPARE(Readout("lblTotalFiles"), QStringLiteral("1"));
        QCOMPARE(Readout("lblNeededSpace"), QStringLiteral("3,200 KB"));

        // Nothing refreshes it when the tracklist changes; "Refresh" does.
        store.TrackListHolder().clearRows();
        // Redrawing the views leaves the count at 1 even though the list is now empty.
        window_->RefreshViews();
        QCOMPARE(Readout("lblTotalFiles"), QStringLiteral("1"));
        // Only the Refresh button recounts. Closing the panel afterwards leaves the readout as it
        // was.
        Named<QPushButton>(window_.get(), "btnRefreshStat")->click();
        QCOMPARE(Readout("lblTotalFiles"), QStringLiteral("0"));
        bar->close(Panel("jvGroupStatistics"));
        QCOMPARE(Readout("lblTotalFiles"), QStringLiteral("0"));
    }

    // No figures source is set here, so the panel measures the real temporary card folder behind
    // drive E.
    void statisticsMeasureTheCardFolder()
    {
        Named<SidePanelBar>(window_.get(), "sbSidePanels")->open(Panel("jvGroupStatistics"));
        QCOMPARE(Readout("lblDrive"), QStringLiteral("E:"));
        QVERIFY(Readout("lblFreeSpace").endsWith(" kb"));
        QVERIFY(Readout("lblFreeSpace") != QStringLiteral("0 kb"));
        QVERIFY(Named<QLabel>(window_.get(), "lblStatisticsNote")->isHidden());
    }

    // The phone drive list has its own label, which names it as its buddy.
    void thePhoneDriveSelectorHasItsOwnLabel()
    {
        auto *label = Named<QLabel>(window_.get(), "lblPhoneDrive");
        QCOMPARE(label->buddy(), Named<QWidget>(window_.get(), "JvDriveCombo1"));
        QCOMPARE(label->text(), QStringLiteral("Phone drive:"));
    }
};

// The class declares Q_OBJECT in this .cpp, so its moc output is included here.
BRINDLE_TEST(OptionsWindowTest)
#include "OptionsWindowTest.moc"
