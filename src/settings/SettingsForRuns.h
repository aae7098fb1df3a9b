#pragma once

#include "converter/ConvertSelectedJob.h"
#include "converter/EncoderSettings.h"
#include "intake/IntakeSettings.h"
#include "settings/Settings.h"
#include "transfer/UploadSettings.h"

// The settings a conversion or an add-files run works with, taken from the settings in effect.

// Which converter set a conversion run uses.
enum class ConverterSetChoice {
    Default, // the options dialog's set: automatic conversion, and "Convert selected" without custom settings
    Custom,  // the converter panel's set: "Convert selected" with "Custom settings" on
};

EncoderSettings EncoderSettingsOf(const Settings &settings, ConverterSetChoice choice);
// The settings of an add; `phoneDrive` (PhoneDrive, null when none is chosen) for adds to the
// tracklist, which do not add again a file the phone already holds.
IntakeSettings IntakeSettingsOf(const Settings &settings, QChar phoneDrive = QChar());

// The snapshot an update run works with: the phone's drive, the upload folder in effect
// (ActiveUploadPath), Rename and its template, AutoEncode, MaxBitrate, CheckFreeSpace, the
// options dialog's converter set and the three programs.
UploadSettings UploadSettingsOf(const Settings &settings, QChar phoneDrive);

// The snapshot a "Convert selected..." run works with: the custom set with the panel's format when
// "Custom settings" is on, else the options dialog's set and format; "Replace source files"; the
// destination folder (the panel's folder box, not a setting); the three programs.
ConvertSelectedSettings ConvertSelectedSettingsOf(const Settings &settings, const QString &destinationFolder);
