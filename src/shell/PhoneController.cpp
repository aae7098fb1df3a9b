/*
 * Connects the phone's commands to the window and runs them. The constructor wires menu actions,
 * the Actions panel, the detection timer and the settings signals to member slots. Each reading
 * command first takes an exclusive run-gate ticket from the window context and hands it to
 * PhoneScan along with the phone drive letter. That letter is a reference into the window's state,
 * so setPhoneDrive changes it for every feature; listDrives rebuilds the selector from the shared
 * DriveTable. As CardDetectionHost it answers the detector from the settings, and a detector
 * exists only while a card library is set.
 */
#include "shell/PhoneController.h"

#include "demo/DemoCard.h"
#include "i18n/MessageTexts.h"
#include "platform/CardLibrary.h"
#include "platform/Ui.h"
#include "settings/Settings.h"
#include "settings/SettingsForRuns.h"
#include "shell/ActionsPanel.h"
#include "shell/CollapsiblePanel.h"
#include "shell/LanguageLoader.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/PhoneDriveWidget.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/WindowEvents.h"
#include "shell/WindowSettings.h"
#include "transfer/PhoneDriveChoices.h"

#include <QCheckBox>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

using namespace ObjectNames;

PhoneController::PhoneController(const WindowContext &context, const ProgramPaths &paths, QObject *parent)
    : FeatureController(context, parent)
    , installFolder_(paths.installFolder)
    , demoFolder_(paths.dataFolder + QLatin1String("Demo"))
    , phoneDrive_(context_.phoneDrive)
    , offeredDriveTypes_(OfferedDriveTypes(true))
    , volumes_(MountedVolumes)
    , phoneScan_(std::make_unique<PhoneScan>(context.store, context.ui))
    , actions_(new ActionsPanel(context.window))
{
    phoneScan_->setDatabaseSink(context.databaseReads);
    // Every tick runs checkForCard, which passes it on only while no command holds the gate.
    connect(context_.detectionTimer, &QTimer::timeout, this, &PhoneController::checkForCard);
    connect(&context_.applied, &WindowSettings::driveSelectorVisibleChanged, this,
            &PhoneController::setDriveSelectorVisible);
    connect(&context_.applied, &WindowSettings::offeredDriveTypesChanged, this, &PhoneController::setOfferedDriveTypes);
    connect(phoneScan_.get(), &PhoneScan::windowReset, this, &PhoneController::resetWindow);
    connect(phoneScan_.get(), &PhoneScan::finished, this, [this] {
        // std::exchange reads and clears the flag in one step, so only the scan that
        // runAutomaticScan started folds the side panels, and a later manual scan does not.
        if (std::exchange(collapseAfterScan_, false))
            context_.sideBar->collapseAll();
    });
    // The Log panel's Abort stops a long search for files (and whatever else runs).
    connect(context.log->abortButton(), &QPushButton::clicked, phoneScan_.get(), &PhoneScan::Abort);

    addAction(kScanMobile, QStringLiteral("Scan mobile"), &PhoneController::scanPhone);
    addAction(kScanForFiles, QStringLiteral("Scan mobile for files"), &PhoneController::scanPhoneForFiles);
    addAction(kReadDatabase, QStringLiteral("Read iTunesDB"), &PhoneController::readPhoneDatabase);
    addAction(kDeletePhoneDB, QStringLiteral("Delete phone DB"), &PhoneController::deletePhoneDatabase);
    // A second action with its own name that runs the same scan as kScanMobile.
    addAction(kSpeedScan, QStringLiteral("Scan mobile..."), &PhoneController::scanPhone);
    LanguageLoader::ShowMessageText(addAction(kUseDemoCard, Msg(u"demo_card_menu"), &PhoneController::useDemoCard),
                                    QStringLiteral("demo_card_menu"));

    connect(actions_->scanButton(), &QPushButton::clicked, this, &PhoneController::scanPhone);
    connect(actions_->resetButton(), &QPushButton::clicked, this, &PhoneController::resetProgram);
    // The boxes write their setting at once, but scanOptions reads the boxes themselves when a
    // scan starts.
    connect(actions_->readDatabaseBox(), &QCheckBox::toggled, this, [this](bool on) { context_.settings.readDB = on; });
    connect(actions_->readFilesBox(), &QCheckBox::toggled, this, [this](bool on) { context_.settings.readFiles = on; });
    PhoneDriveWidget *selector = actions_->driveSelector();
    connect(selector, &PhoneDriveWidget::letterPicked, this, &PhoneController::setPhoneDrive);
    // The list is rebuilt each time it opens, so a volume mounted since the last listing can be
    // chosen.
    connect(selector, &PhoneDriveWidget::aboutToShowDrives, this, &PhoneController::refreshDrives);

    // The Actions panel shows the selector exactly when detection is off, on opening and closing.
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *panel) {
        // Opening and closing alike reapply driveSelectorVisible_; other panels are ignored.
        if (panel->objectName() == QLatin1String(kActionsPanel))
            showDriveSelector();
    });
    connect(context_.sideBar, &SidePanelBar::panelClosed, this, [this](CollapsiblePanel *panel) {
        if (panel->objectName() == QLatin1String(kActionsPanel))
            showDriveSelector();
    });

    // The drives named so far ([DRIVES]); the system's volumes join them at start().
    listDrives();
}

PhoneController::~PhoneController() = default;

void PhoneController::start()
{
    // A library given earlier through setCardLibrary is kept; going through setCardLibrary also
    // creates the detector.
    if (!cardLibrary_)
        setCardLibrary(OpenCardLibrary(installFolder_, DriveTable::Instance(), volumes_));
}

void PhoneController::showSettings()
{
    // setChecked emits toggled only on a change, and the slot then writes back the value just
    // read, so the settings do not change.
    actions_->readDatabaseBox()->setChecked(context_.settings.readDB);
    actions_->readFilesBox()->setChecked(context_.settings.readFiles);
}

void PhoneController::setPhoneDrive(QChar letter)
{
    // Kept upper case so it matches the selector's data and the comparison in selectDetectedDrive;
    // 'e' becomes 'E'. The letter is set even when showLetter finds it not offered, and the
    // selector is then left without a selection.
    phoneDrive_ = letter.toUpper();
    actions_->driveSelector()->showLetter(phoneDrive_);
}

void PhoneController::refreshDrives()
{
    // With no volume source the table is listed as it stands.
    if (volumes_)
        AssignDriveLetters(DriveTable::Instance(), volumes_());
    listDrives();
}

void PhoneController::listDrives()
{
    PhoneDriveWidget *selector = actions_->driveSelector();
    // Only drives of the offered types are listed, and passing phoneDrive_ keeps it selected when
    // it is still among them.
    selector->setChoices(PhoneDriveChoices(DriveTable::Instance().drives(), offeredDriveTypes_), phoneDrive_);
    // Until a phone drive is chosen, the first drive offered is the phone.
    if (phoneDrive_.isNull() && selector->count() > 0)
        setPhoneDrive(selector->itemData(0).toChar());
}

void PhoneController::setCardLibrary(std::unique_ptr<CardLibrary> library)
{
    // The old detector goes before the library it was built on is replaced; a null library leaves
    // no detector, and checkForCard then does nothing.
    detection_.reset();
    cardLibrary_ = std::move(library);
    if (cardLibrary_)
        detection_ = std::make_unique<CardDetection>(*cardLibrary_, static_cast<CardDetectionHost &>(*this));
}

void PhoneController::setDriveSelectorVisible(bool visible)
{
    // Remembered so that opening or closing the Actions panel can apply it again.
    driveSelectorVisible_ = visible;
    showDriveSelector();
}

void PhoneController::showDriveSelector()
{
    actions_->setDriveSelectorVisible(driveSelectorVisible_);
}

void PhoneController::setOfferedDriveTypes(const QList<DriveType> &types)
{
    offeredDriveTypes_ = types;
    // Refreshing also gives the system volumes their letters again before the selector is rebuilt
    // with the new types.
    refreshDrives();
}

PhoneScan::Options PhoneController::scanOptions() const
{
    PhoneScan::Options options;
    options.readDB = actions_->readDatabaseBox()->isChecked();
    options.readFiles = actions_->readFilesBox()->isChecked();
    options.intake = IntakeSettingsOf(context_.settings);
    return options;
}

RunGate::Ticket PhoneController::enterForScan(const QString &name)
{
    // The ticket is false when the gate refuses, and each caller then starts nothing.
    return context_.enter(RunGate::Kind::Exclusive, name);
}

void PhoneController::scanPhone()
{
    // Moving the ticket into the scan keeps the gate held until the scan ends rather than until
    // this method returns.
    if (RunGate::Ticket ticket = enterForScan(QStringLiteral("Scan mobile")))
        phoneScan_->ScanMobile(phoneDrive_, scanOptions(), std::move(ticket));
}

void PhoneController::readPhoneDatabase()
{
    if (RunGate::Ticket ticket = enterForScan(QStringLiteral("Read iTunesDB")))
        phoneScan_->ReadDatabase(phoneDrive_, std::move(ticket));
}

void PhoneController::scanPhoneForFiles()
{
    if (RunGate::Ticket ticket = enterForScan(QStringLiteral("Scan mobile for files")))
        phoneScan_->ScanForFiles(phoneDrive_, IntakeSettingsOf(context_.settings), std::move(ticket));
}

void PhoneController::resetProgram()
{
    // Emptying the program under a running command would pull its tables away.
    runExclusive(QStringLiteral("Reset program"), [this] { phoneScan_->ResetProgram(); });
}

void PhoneController::deletePhoneDatabase()
{
    runExclusive(QStringLiteral("Delete phone DB"), [this] { phoneScan_->DeletePhoneDatabase(phoneDrive_); });
}

void PhoneController::useDemoCard()
{
    // The gate's name is the translated menu caption.
    if (RunGate::Ticket ticket = enterForScan(Msg(u"demo_card_menu")))
        openDemoCard(std::move(ticket));
}

// Returns whether the scan started; on either failure the ticket is dropped on return.
bool PhoneController::openDemoCard(RunGate::Ticket ticket)
{
    Ui &ui = context_.ui;
    const QString card = DemoCard::CardFolder(demoFolder_);
    // A null letter means no letter is free for the card folder; the method warns and stops before
    // anything is made.
    const QChar letter = DemoCard::Letter(DriveTable::Instance(), card);
    if (letter.isNull()) {
        ui.warn(Msg(u"demo_card_no_letter"));
        return false;
    }
    // The player may hold a file of the earlier demo card, which is about to be replaced.
    ui.closePreview();
    ui.setPanelOpen(Ui::Panel::Log, true);
    ui.addLogLine(MsgWith(u"demo_card_making", QDir::toNativeSeparators(demoFolder_)));
    const Settings &settings = context_.settings;
    const DemoCard::Made made =
        DemoCard::Make(demoFolder_, {settings.lame, settings.aacp, settings.aacd},
                       [&ui](int done, int total) { ui.setProgress(Ui::Bar::Overall, done, total); });
    // The overall bar is set to 0 of 1 once making ends, whether it succeeded or not.
    ui.setProgress(Ui::Bar::Overall, 0, 1);
    if (!made.ok()) {
        ui.addLogLine(made.error);
        ui.warn(made.error);
        return false;
    }
    // The drive is listed before it is selected, because showLetter refuses a letter the selector
    // does not offer.
    DriveTable::Instance().setDrive(letter, made.cardFolder, DriveType::Removable, Msg(u"demo_card_label"));
    listDrives();
    setPhoneDrive(letter);
    ui.addLogLine(MsgWith(u"demo_card_ready", {QString(letter), QDir::toNativeSeparators(made.cardFolder),
                                               QDir::toNativeSeparators(made.computerFolder)}));
    return phoneScan_->ScanMobile(letter, scanOptions(), std::move(ticket));
}

void PhoneController::checkForCard()
{
    // A card found while another command runs waits for the next tick after it.
    if (detection_ && !context_.gate.held())
        detection_->tick();
}

void PhoneController::resetWindow()
{
    // "Reset program" clears the selection and restarts the card-detection timer before telling
    // other features through programReset.
    context_.trackList->clearSelection();
    context_.detectionTimer->start();
    emit context_.events.programReset();
}

bool PhoneController::autoDetectOn() const
{
    // Read from the settings on each call, so a change in the options takes effect at the next
    // tick.
    return context_.settings.autoDetect;
}

bool PhoneController::autoReadDBOn() const
{
    return context_.settings.autoReadDB;
}

int PhoneController::detectIntervalMs() const
{
    return context_.settings.detectIntervalMs();
}

void PhoneController::setDetectionPeriod(int milliseconds)
{
    context_.detectionTimer->setInterval(milliseconds);
}

void PhoneController::selectDetectedDrive(QChar letter)
{
    // The probe may have just given a newly mounted card its letter.
    refreshDrives();
    // Only a different letter that the refreshed selector offers switches the phone; a detected
    // 'f' while the phone is 'F' changes nothing.
    if (letter.toUpper() != phoneDrive_ && actions_->driveSelector()->offers(letter))
        setPhoneDrive(letter);
}

void PhoneController::runAutomaticScan()
{
    RunGate::Ticket ticket = enterForScan(QStringLiteral("Scan mobile"));
    // The panels fold only if ScanMobile reports that the scan started; a refused gate or a
    // refused scan leaves the flag false.
    if (ticket && phoneScan_->ScanMobile(phoneDrive_, scanOptions(), std::move(ticket)))
        collapseAfterScan_ = true;
}
