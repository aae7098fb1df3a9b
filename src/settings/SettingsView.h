#pragma once

#include "platform/DriveTable.h"

#include <QList>
#include <QString>

struct Settings;

// What applying the settings changes in the windows. The main window and the options dialog
// implement it; ApplySettings calls it in the order of its steps. User-interface thread.
class SettingsView
{
public:
    virtual ~SettingsView() = default;

    // The phone-drive selector, shown while automatic detection is off.
    virtual void setDriveSelectorVisible(bool visible) = 0;
    // The card-detection timer.
    virtual void setDetectionTimerEnabled(bool enabled) = 0;
    virtual void setDetectionInterval(int milliseconds) = 0;
    // The main window's button panel.
    virtual void setButtonPanelVisible(bool visible) = 0;
    // The kinds of drives the phone-drive selector offers.
    virtual void setOfferedDriveTypes(const QList<DriveType> &types) = 0;
    // Loads a language file (host path) into every window and the message texts.
    virtual void loadLanguage(const QString &languageFile) = 0;
    // Word wrap of the track list (rows of variable height, vertical scroll bar only).
    virtual void setTrackListWordWrap(bool wrap) = 0;
    virtual void setInfoHintDelays(int showAfterMs, int hideAfterMs) = 0;
    // The options dialog's converter groups: the AAC group for the AAC format, the CBR or VBR
    // part of each group for its bitrate mode.
    virtual void showConverterGroups(const Settings &settings) = 0;
};
