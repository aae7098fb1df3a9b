#pragma once

#include "shell/FeatureController.h"

class StatisticsPanel;

// The "Statistics" side panel: how full the phone's card is and how much room the tracklist
// needs. Its read-outs are refreshed by its "Refresh" button and each time the panel opens,
// never by a change of the tracklist. The figures come from transfer/CardStatistics.
class StatisticsController : public FeatureController
{
    Q_OBJECT

public:
    explicit StatisticsController(const WindowContext &context, QObject *parent = nullptr);

    StatisticsPanel *panel() const { return panel_; }

    void RefreshStatistics();

private:
    StatisticsPanel *panel_;
};
