/*
 * Wires the converter panel's buttons and the log's abort button to the run, and keeps the panel
 * in step with the settings. It re-shows the settings when the side bar opens or closes the
 * converter panel and when WindowSettings reports converter settings applied. convertSelected asks
 * the run gate for a background ticket named after the button's caption. With a ticket, it hands
 * the run the selected lines, the track list's row count, a settings snapshot carrying the panel's
 * destination folder, and the ticket itself.
 */
#include "shell/ConverterController.h"

#include "settings/SettingsForRuns.h"
#include "shell/CollapsiblePanel.h"
#include "shell/ConverterPanel.h"
#include "shell/LogPanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/WindowSettings.h"

#include <QMainWindow>
#include <QPushButton>

using namespace ObjectNames;

ConverterController::ConverterController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , panel_(new ConverterPanel(context.settings, context.window))
    , run_(context.store, context.ui)
{
    // The destination box is not bound to a setting. It starts at the run's default folder, and
    // only browsing or typing changes it.
    panel_->setDestinationFolder(ConvertSelected::DefaultDestinationFolder());
    connect(panel_->convertButton(), &QPushButton::clicked, this, &ConverterController::convertSelected);
    connect(panel_->browseButton(), &QPushButton::clicked, this, &ConverterController::browseDestinationFolder);
    connect(context_.log->abortButton(), &QPushButton::clicked, this, &ConverterController::abortConversion);

    // Opening or closing the panel refreshes its controls from the settings (which the options
    // dialog's "Reset to defaults" may have changed meanwhile).
    auto refresh = [this](CollapsiblePanel *panel) {
        // The side bar reports every panel. The object name picks out the converter panel.
        if (panel->objectName() == QLatin1String(kConverterPanel))
            panel_->showSettings();
    };
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, refresh);
    connect(context_.sideBar, &SidePanelBar::panelClosed, this, refresh);
    connect(&context_.applied, &WindowSettings::converterSettingsApplied, this, &ConverterController::showSettings);
}

void ConverterController::convertSelected()
{
    // The command is known by its button's caption, without the dots.
    QString name = panel_->convertButton()->text();
    // Example: "Convert selected..." becomes "Convert selected". A caption without trailing dots
    // stays as it is.
    while (name.endsWith(u'.'))
        name.chop(1);
    RunGate::Ticket ticket = context_.enter(RunGate::Kind::Background, name);
    // An empty ticket means the gate did not admit this run, so nothing starts.
    if (!ticket)
        return;
    const QAbstractItemModel *lines = context_.trackList->model();
    // With no model on the track list, the run gets a row count of 0. The ticket is moved into the
    // run.
    run_.Start(context_.trackList->selectedLines(), lines ? lines->rowCount() : 0,
               ConvertSelectedSettingsOf(context_.settings, panel_->destinationFolder()), std::move(ticket));
}

void ConverterController::abortConversion()
{
    run_.Abort();
}

void ConverterController::browseDestinationFolder()
{
    const QString folder = context_.ui.pickFolder(QStringLiteral("Put new files into directory:"));
    // An empty result leaves the current folder in place.
    if (!folder.isEmpty())
        panel_->setDestinationFolder(folder);
}

void ConverterController::showSettings()
{
    panel_->showSettings();
}
