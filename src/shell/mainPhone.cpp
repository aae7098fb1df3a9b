// The main window's phone commands: the scans, "Reset program", "Delete phone DB", the
// phone-drive selector and the card-detection timer. The logic lives in phonedb/PhoneScan and
// transfer/CardDetection.

#include "shell/MainWindow.h"

#include "ActionsPanel.h"
#include "CollapsiblePanel.h"
#include "PhoneDriveWidget.h"
#include "settings/SettingsForRuns.h"
#include "SidePanelBar.h"
#include "SidePanelCaptions.h"
#include "TrackListView.h"
#include "platform/CardLibrary.h"
#include "platform/DriveTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimer>

using namespace SidePanelCaptions;

void MainWindow::buildActionsPanel()
{
    // The Actions panel's buttons start the scan and the reset. Its two boxes are copied into the
    // settings as they toggle. The drive selector reports a picked letter and asks for a fresh
    // drive list before it opens.
    actions_ = new ActionsPanel(this);
    connect(actions_->scanButton(), &QPushButton::clicked, this, &MainWindow::btnScanClick);
    connect(actions_->resetButton(), &QPushButton::clicked, this, &MainWindow::btnResetProgClick);
    connect(actions_->readDatabaseBox(), &QCheckBox::toggled, this, [this](bool on) { settings_.readDB = on; });
    connect(actions_->readFilesBox(), &QCheckBox::toggled, this, [this](bool on) { settings_.readFiles = on; });
    PhoneDriveWidget *selector = actions_->driveSelector();
    connect(selector, &PhoneDriveWidget::letterPicked, this, &MainWindow::setPhoneDrive);
    connect(selector, &PhoneDriveWidget::aboutToShowDrives, this, &MainWindow::refreshDrives);
    sideBar_->addPanel(tr("Actions"))->contentLayout()->addWidget(actions_);
}

void MainWindow::buildPhoneMenu()
{
    QMenu *phone = menuBar()->addMenu(tr("Mobile phone"));
    phone->addAction(tr("Scan mobile"), this, &MainWindow::btnScanClick);
    phone->addAction(tr("Scan mobile for files"), this, &MainWindow::btnScanMobileClick);
    phone->addAction(tr("Read iTunesDB"), this, &MainWindow::ReadiTuneDB1Click);
    phone->addAction(tr("Delete phone DB"), this, &MainWindow::DeletephoneDB1Click);
}

void MainWindow::setPhoneDrive(QChar letter)
{
    // The letter is kept in upper case, which is what selectDetectedDrive compares against.
    phoneDrive_ = letter.toUpper();
    actions_->driveSelector()->showLetter(phoneDrive_);
}

void MainWindow::refreshDrives()
{
    // volumes_ may be unset; then the drive table keeps its letters and only the selector's list
    // is rebuilt.
    if (volumes_)
        AssignDriveLetters(DriveTable::Instance(), volumes_());
    listDrives();
}

void MainWindow::listDrives()
{
    PhoneDriveWidget *selector = actions_->driveSelector();
    selector->setChoices(PhoneDriveChoices(DriveTable::Instance().drives(), offeredDriveTypes_), phoneDrive_);
    // Until a phone drive is chosen, the first drive offered is the phone.
    if (phoneDrive_.isNull() && selector->count() > 0)
        setPhoneDrive(selector->itemData(0).toChar());
}

void MainWindow::setCardLibrary(std::unique_ptr<CardLibrary> library)
{
    // The detection built on the old library is dropped before the library is replaced, so none is
    // left built on it. With a null library no detection exists and timer ticks do nothing.
    detection_.reset();
    cardLibrary_ = std::move(library);
    if (cardLibrary_)
        detection_ = std::make_unique<CardDetection>(*cardLibrary_, static_cast<CardDetectionHost &>(*this));
}

PhoneScan::Options MainWindow::scanOptions() const
{
    PhoneScan::Options options;
    // The options come from the boxes' checked state at the time of the scan, not from the
    // settings_.readDB and readFiles fields that their toggles write.
    options.readDB = actions_->readDatabaseBox()->isChecked();
    options.readFiles = actions_->readFilesBox()->isChecked();
    options.intake = IntakeSettingsOf(settings_);
    return options;
}

void MainWindow::btnScanClick()
{
    // The scan's result is not looked at here; the views are refreshed either way, unlike in
    // runAutomaticScan.
    phoneScan_->ScanMobile(phoneDrive_, scanOptions());
    RefreshViews();
}

void MainWindow::ReadiTuneDB1Click()
{
    phoneScan_->ReadDatabase(phoneDrive_);
    RefreshViews();
}

void MainWindow::btnScanMobileClick()
{
    phoneScan_->ScanForFiles(phoneDrive_, IntakeSettingsOf(settings_));
    RefreshViews();
}

void MainWindow::btnResetProgClick()
{
    // Emptying the program under a running scan would pull its tables away.
    if (phoneScan_->running())
        return;
    phoneScan_->ResetProgram();
    RefreshViews();
}

void MainWindow::DeletephoneDB1Click()
{
    phoneScan_->DeletePhoneDatabase(phoneDrive_);
}

void MainWindow::TransFlashTimerTimer()
{
    if (detection_)
        detection_->tick();
}

void MainWindow::setTrackListEnabled(bool enabled)
{
    JvPlaylist->setEnabled(enabled);
}

void MainWindow::setPanelOpen(Panel which, bool open)
{
    // Only Panel::Log picks the log panel; every other value opens or closes the playlists panel.
    CollapsiblePanel *p = panel(which == Panel::Log ? kLog : kPlaylists);
    if (open)
        sideBar_->open(p);
    else
        sideBar_->close(p);
}

void MainWindow::resetWindow()
{
    // The update and conversion flags join here once those runs exist.
    JvPlaylist->clearSelection();
    // Restarts card detection with the timer's current interval.
    TransFlashTimer->start();
}

void MainWindow::betweenFiles()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MainWindow::autoDetectOn() const
{
    return settings_.autoDetect;
}

bool MainWindow::autoReadDBOn() const
{
    return settings_.autoReadDB;
}

int MainWindow::detectIntervalMs() const
{
    return settings_.detectIntervalMs();
}

void MainWindow::setDetectionPeriod(int milliseconds)
{
    TransFlashTimer->setInterval(milliseconds);
}

void MainWindow::selectDetectedDrive(QChar letter)
{
    // The probe may have just given a newly mounted card its letter.
    refreshDrives();
    // Nothing changes when the letter already is the phone drive or the refreshed selector does
    // not offer it. The letter is upper-cased for the comparison, as phoneDrive_ always is.
    if (letter.toUpper() != phoneDrive_ && actions_->driveSelector()->offers(letter))
        setPhoneDrive(letter);
}

void MainWindow::runAutomaticScan()
{
    // A scan that returns false leaves the views and the side panels as they are. Only a
    // successful one refreshes the views and collapses all panels.
    if (!phoneScan_->ScanMobile(phoneDrive_, scanOptions()))
        return;
    RefreshViews();
    sideBar_->collapseAll();
}
