#pragma once

#include "platform/DriveTable.h"
#include "platform/SystemVolumes.h"
#include "settings/ProgramPaths.h"
#include "shell/FeatureController.h"
#include "transfer/CardDetection.h"
#include "transfer/PhoneScan.h"

#include <memory>

class ActionsPanel;
class CardLibrary;
class QTimer;

// The phone: the "Actions" panel with its scan commands and the phone-drive selector, the
// "Mobile phone" menu's reading commands, "Delete phone DB", "Use demo card", and the
// card-detection timer with the card library. It owns the phone's drive letter (PhoneDrive). The
// commands themselves live in phonedb/PhoneScan, transfer/CardDetection and demo/DemoCard.
class PhoneController : public FeatureController, private PhoneScanHost, private CardDetectionHost
{
    Q_OBJECT

public:
    // A card library beside the program is looked for in the install folder; the demo card is
    // made in the data folder.
    PhoneController(const WindowContext &context, const ProgramPaths &paths, QObject *parent = nullptr);
    ~PhoneController() override;

    ActionsPanel *actionsPanel() const { return actions_; }
    QTimer *detectionTimer() const { return TransFlashTimer; }
    const PhoneScan &phoneScan() const { return *phoneScan_; }

    // The phone's drive letter (PhoneDrive), the selection of the phone-drive selector.
    QChar phoneDrive() const { return phoneDrive_; }
    void setPhoneDrive(QChar letter);
    // Gives the system drives their letters afresh and lists the drives the selector offers.
    void refreshDrives();
    // Where the mounted volumes come from (the system unless a test says otherwise) and the
    // card library; set before start().
    void setVolumeSource(VolumeSource volumes) { volumes_ = std::move(volumes); }
    void setCardLibrary(std::unique_ptr<CardLibrary> library);
    // Opens the card library beside the program unless one was set.
    void start();
    // Shows the settings that the Actions panel's boxes edit, once they are loaded.
    void showSettings();

    // What the settings change.
    void setDriveSelectorVisible(bool visible);
    void setDetectionTimerEnabled(bool enabled);
    void setDetectionInterval(int milliseconds);
    void setOfferedDriveTypes(const QList<DriveType> &types);

    // Command handlers.
    void btnScanClick();
    void ReadiTuneDB1Click();
    void btnScanMobileClick();
    void btnResetProgClick();
    void DeletephoneDB1Click();
    void TransFlashTimerTimer();
    // "Use demo card": makes the demo card afresh, names it as a drive for this run only (never
    // in the settings file's [DRIVES]), selects it and scans it. One command for the gate.
    void Usedemocard1Click();

signals:
    // "Reset program" ran: the run flags of other features go back to their start values.
    void programReset();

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
    bool useDemoCard();
    void showDriveSelector();
    // Lists the drives of the table in the selector; until a phone drive is chosen, the first.
    void listDrives();

    QString installFolder_;
    QString demoFolder_;
    QChar phoneDrive_;
    QList<DriveType> offeredDriveTypes_;
    bool driveSelectorVisible_ = true;
    VolumeSource volumes_;
    std::unique_ptr<PhoneScan> phoneScan_;
    std::unique_ptr<CardLibrary> cardLibrary_;
    std::unique_ptr<CardDetection> detection_;
    ActionsPanel *actions_;
    QTimer *TransFlashTimer;
};
