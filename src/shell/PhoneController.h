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
// card-detection timer's ticks with the card library. It chooses the phone's drive letter
// (PhoneDrive), which the window keeps for every feature. The commands themselves live in
// transfer/PhoneScan, transfer/CardDetection and demo/DemoCard.
class PhoneController : public FeatureController, private CardDetectionHost
{
    Q_OBJECT

public:
    // A card library beside the program is looked for in the install folder; the demo card is
    // made in the data folder.
    PhoneController(const WindowContext &context, const ProgramPaths &paths, QObject *parent = nullptr);
    ~PhoneController() override;

    ActionsPanel *actionsPanel() const { return actions_; }
    QTimer *detectionTimer() const { return context_.detectionTimer; }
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
    void setOfferedDriveTypes(const QList<DriveType> &types);

    // The phone's commands: "Scan mobile" reads the card's database and then looks for its
    // music files; "Scan mobile for files" only looks for the files.
    void scanPhone();
    void readPhoneDatabase();
    void scanPhoneForFiles();
    void resetProgram();
    void deletePhoneDatabase();
    // A tick of the card-detection timer.
    void checkForCard();
    // "Use demo card": makes the demo card afresh, names it as a drive for this run only (never
    // in the settings file's [DRIVES]), selects it and scans it. One command for the gate.
    void useDemoCard();

private:
    // The window's steps of "Reset program" around PhoneScan::ResetStore: the run flags, the
    // track list's selection, the card-detection timer.
    void resetWindow();
    // CardDetectionHost
    bool autoDetectOn() const override;
    bool autoReadDBOn() const override;
    int detectIntervalMs() const override;
    void setDetectionPeriod(int milliseconds) override;
    void selectDetectedDrive(QChar letter) override;
    void runAutomaticScan() override;

    PhoneScan::Options scanOptions() const;
    // The run gate's ticket for a reading command, which keeps it until the command ends.
    RunGate::Ticket enterForScan(const QString &name);
    bool openDemoCard(RunGate::Ticket ticket);
    void showDriveSelector();
    // Lists the drives of the table in the selector; until a phone drive is chosen, the first.
    void listDrives();

    QString installFolder_;
    QString demoFolder_;
    QChar &phoneDrive_; // the window's
    QList<DriveType> offeredDriveTypes_;
    bool driveSelectorVisible_ = true;
    VolumeSource volumes_;
    std::unique_ptr<PhoneScan> phoneScan_;
    std::unique_ptr<CardLibrary> cardLibrary_;
    std::unique_ptr<CardDetection> detection_;
    ActionsPanel *actions_;
    bool collapseAfterScan_ = false; // an automatic scan folds the side panels when it ends
};
