/*
 * Owns the statistics panel and refreshes it only when the side bar reports that a panel with the
 * statistics panel's object name has opened.
 */
#include "shell/StatisticsController.h"

#include "shell/CollapsiblePanel.h"
#include "shell/ObjectNames.h"
#include "shell/SidePanelBar.h"
#include "shell/StatisticsPanel.h"

#include <QMainWindow>

using namespace ObjectNames;

// The drive is read through a lambda at each refresh, not fixed at construction.
StatisticsController::StatisticsController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , panel_(new StatisticsPanel(
          context.store, context.settings, [&drive = context.phoneDrive] { return drive; }, context.window))
{
    connect(context_.sideBar, &SidePanelBar::panelOpened, this, [this](CollapsiblePanel *opened) {
        if (opened->objectName() == QLatin1String(kStatisticsPanel))
            RefreshStatistics();
    });
}

void StatisticsController::RefreshStatistics()
{
    panel_->RefreshStatistics();
}
