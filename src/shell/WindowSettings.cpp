/*
 * Carries out the SettingsView calls made when settings are applied. The button panel and the
 * detection timer, given at construction, are changed directly. Every other call becomes one of
 * the class's signals. Only the info-hint signal adds a value that is not among the call's
 * arguments.
 */
#include "shell/WindowSettings.h"

#include "settings/Settings.h"

#include <QTimer>
#include <QToolBar>

WindowSettings::WindowSettings(const Settings &settings, QToolBar *buttonPanel, QTimer *detectionTimer, QObject *parent)
    : QObject(parent)
    , settings_(settings)
    , buttonPanel_(buttonPanel)
    , detectionTimer_(detectionTimer)
{
}

void WindowSettings::setDriveSelectorVisible(bool visible)
{
    emit driveSelectorVisibleChanged(visible);
}

void WindowSettings::setDetectionTimerEnabled(bool enabled)
{
    if (enabled)
        detectionTimer_->start();
    else
        detectionTimer_->stop();
}

void WindowSettings::setDetectionInterval(int milliseconds)
{
    detectionTimer_->setInterval(milliseconds);
}

void WindowSettings::setButtonPanelVisible(bool visible)
{
    buttonPanel_->setVisible(visible);
}

void WindowSettings::setOfferedDriveTypes(const QList<DriveType> &types)
{
    emit offeredDriveTypesChanged(types);
}

void WindowSettings::loadLanguage(const QString &languageFile)
{
    emit languageRequested(languageFile);
}

void WindowSettings::setTrackListWordWrap(bool wrap)
{
    emit trackListWordWrapChanged(wrap);
}

void WindowSettings::setInfoHintDelays(int showAfterMs, int hideAfterMs)
{
    // The on/off flag is read from the Settings held by reference, so it is whatever that object
    // holds at the moment of the call.
    emit infoHintsChanged(settings_.infoHints, showAfterMs, hideAfterMs);
}

void WindowSettings::showConverterGroups(const Settings &settings)
{
    emit converterSettingsApplied(settings);
}
