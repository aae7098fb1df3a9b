/*
 * A SettingsView double that turns each call into one text line, name then value, so a test can
 * search calls or compare the whole list, which also shows the order of calls.
 */
#pragma once

#include "settings/Settings.h"
#include "settings/SettingsView.h"

#include <QStringList>

// Records what applying the settings asked of the windows, one line per call.
class FakeSettingsView : public SettingsView
{
public:
    QStringList calls;

    void setDriveSelectorVisible(bool visible) override { add("driveSelectorVisible", visible); }
    void setDetectionTimerEnabled(bool enabled) override { add("detectionTimer", enabled); }
    void setDetectionInterval(int milliseconds) override { add("detectionInterval", milliseconds); }
    void setButtonPanelVisible(bool visible) override { add("buttonPanel", visible); }
    // Only the number of offered types is kept, e.g. "driveTypes 5".
    void setOfferedDriveTypes(const QList<DriveType> &types) override { add("driveTypes", int(types.size())); }
    void loadLanguage(const QString &languageFile) override { calls << "language " + languageFile; }
    void setTrackListWordWrap(bool wrap) override { add("wordWrap", wrap); }
    void setInfoHintDelays(int showAfterMs, int hideAfterMs) override
    {
        calls << QStringLiteral("hintDelays %1 %2").arg(showAfterMs).arg(hideAfterMs);
    }
    // Only convertToFormat is taken from the settings passed.
    void showConverterGroups(const Settings &settings) override { add("converterGroups", settings.convertToFormat); }

private:
    // Bools reach this as int, so setButtonPanelVisible(false) records "buttonPanel 0".
    void add(const char *name, int value) { calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value); }
};
