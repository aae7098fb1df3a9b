#pragma once

#include "settings/SettingsView.h"

#include <QObject>

class PhoneController;
class QToolBar;
class TrackListController;

// What applying the settings changes in the main window, handed to the controller or panel each
// setting concerns. Features that exist only in later windows (the language, the converter
// groups) listen to its signals. User-interface thread.
class WindowSettings : public QObject, public SettingsView
{
    Q_OBJECT

public:
    WindowSettings(const Settings &settings, PhoneController &phone, TrackListController &trackList, QToolBar *speedBar,
                   QObject *parent = nullptr);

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
    // A language file (host path) is to be loaded into every window and the message texts.
    void languageRequested(const QString &languageFile);
    // The converter settings were applied; the groups that show them follow.
    void converterSettingsApplied(const Settings &settings);

private:
    const Settings &settings_;
    PhoneController &phone_;
    TrackListController &trackList_;
    QToolBar *speedBar_;
};
