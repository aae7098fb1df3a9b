#include "shell/WindowSettings.h"

#include "settings/Settings.h"
#include "shell/PhoneController.h"
#include "shell/TrackListController.h"

#include <QToolBar>

WindowSettings::WindowSettings(const Settings &settings, PhoneController &phone, TrackListController &trackList,
                               QToolBar *speedBar, QObject *parent)
    : QObject(parent)
    , settings_(settings)
    , phone_(phone)
    , trackList_(trackList)
    , speedBar_(speedBar)
{
}

void WindowSettings::setDriveSelectorVisible(bool visible)
{
    phone_.setDriveSelectorVisible(visible);
}

void WindowSettings::setDetectionTimerEnabled(bool enabled)
{
    phone_.setDetectionTimerEnabled(enabled);
}

void WindowSettings::setDetectionInterval(int milliseconds)
{
    phone_.setDetectionInterval(milliseconds);
}

void WindowSettings::setButtonPanelVisible(bool visible)
{
    speedBar_->setVisible(visible);
}

void WindowSettings::setOfferedDriveTypes(const QList<DriveType> &types)
{
    phone_.setOfferedDriveTypes(types);
}

void WindowSettings::loadLanguage(const QString &languageFile)
{
    emit languageRequested(languageFile);
}

void WindowSettings::setTrackListWordWrap(bool wrap)
{
    trackList_.setWordWrap(wrap);
}

void WindowSettings::setInfoHintDelays(int showAfterMs, int hideAfterMs)
{
    trackList_.setInfoHints(settings_.infoHints, showAfterMs, hideAfterMs);
}

void WindowSettings::showConverterGroups(const Settings &settings)
{
    emit converterSettingsApplied(settings);
}
