/*
 * Puts loaded settings into effect. The upload path is set first, then the view, when there is
 * one, gets every display setting. Then the encoder check may switch off automatic encoding or set
 * the format back to MP3. Only after that check does the view show the converter groups, so they
 * match the corrected format.
 */
#include "settings/ApplySettings.h"

#include "i18n/LanguageFiles.h"
#include "platform/ExecutablePath.h"
#include "platform/Ui.h"
#include "settings/ActiveUploadPath.h"
#include "settings/SettingsView.h"
#include "transfer/PhoneDriveChoices.h"

namespace {

// The values of convertToFormat that the check tells apart: 0 for MP3, 1 for AAC.
constexpr int kFormatMp3 = 0;
constexpr int kFormatAac = 1;

} // namespace

QString LameMissingText()
{
    return QStringLiteral("LAME path is invalid! You need LAME for all types of conversion!");
}

QString AacpMissingText()
{
    return QStringLiteral("AACP path is invalid! You need AACP for AAC conversion!");
}

void CheckEncoderPaths(Settings &settings, Ui &ui)
{
    if (!ExecutablePath::Exists(settings.lame)) {
        ui.warn(LameMissingText());
        settings.autoEncode = false;
    }
    // Only AAC needs the AACP program, so with MP3 chosen a missing AACP brings no warning.
    if (settings.convertToFormat == kFormatAac && !ExecutablePath::Exists(settings.aacp)) {
        ui.warn(AacpMissingText());
        settings.convertToFormat = kFormatMp3;
    }
}

void ApplySettings(Settings &settings, const ProgramPaths &paths, Ui &ui, SettingsView *view)
{
    SetActiveUploadPath(settings.uploadPath);
    if (view) {
        view->setDriveSelectorVisible(!settings.autoDetect);
        view->setDetectionTimerEnabled(settings.autoDetect);
        view->setButtonPanelVisible(settings.showPanel);
        view->setOfferedDriveTypes(OfferedDriveTypes(settings.onlyRemovableDevices));
        view->setDetectionInterval(settings.detectIntervalMs());
        view->loadLanguage(LanguageFiles::PathOf(paths.programFolder, paths.installFolder, settings.language));
        view->setTrackListWordWrap(settings.multiLinePlaylist);
        view->setInfoHintDelays(settings.hintShowAfterMs(), settings.hintHideAfterMs());
    }
    CheckEncoderPaths(settings, ui);
    if (view)
        view->showConverterGroups(settings);
}
