#pragma once

#include "settings/SettingsView.h"

#include <QObject>

class QTimer;
class QToolBar;

// What applying the settings changes in the main window. The window's own parts (the button
// panel, the card-detection timer) it sets itself; what belongs to a feature it announces by a
// signal that the feature's controller listens to, so that it knows no controller.
// User-interface thread.
class WindowSettings : public QObject, public SettingsView
{
    Q_OBJECT

public:
    WindowSettings(const Settings &settings, QToolBar *buttonPanel, QTimer *detectionTimer, QObject *parent = nullptr);

    void setDriveSelectorVisible(bool visible) override;
    void setDetectionTimerEnabled(bool enabled) override;
    void setDetectionInterval(int milliseconds) override;
    void setButtonPanelVisible(bool visible) override;
    void setOfferedDriveTypes(const QList<DriveType> &types) override;
    void loadLanguage(const QString &languageFile) override;
    void setTrackListWordWrap(bool wrap) override;
    void setInfoHintDelays(int showAfterMs, int hideAfterMs) override;
    void showConverterGroups(const Settings &settings) override;

signals:
    void driveSelectorVisibleChanged(bool visible);
    void offeredDriveTypesChanged(const QList<DriveType> &types);
    void trackListWordWrapChanged(bool wrap);
    // Whether info hints are on, and their delays.
    void infoHintsChanged(bool on, int showAfterMs, int hideAfterMs);
    // A language file (host path) is to be loaded into every window and the message texts.
    void languageRequested(const QString &languageFile);
    // The converter settings were applied; the groups that show them follow.
    void converterSettingsApplied(const Settings &settings);

private:
    const Settings &settings_;
    QToolBar *buttonPanel_;
    QTimer *detectionTimer_;
};
