#pragma once

#include "converter/ConversionSteps.h"
#include "converter/EncoderSettings.h"
#include "intake/IntakeSettings.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackTemplates.h"

#include <QChar>
#include <QString>

// The settings one update run works with, taken once when the run starts (settings/
// SettingsForRuns builds it); options changed during the run apply to the next run. Plain data.
struct UploadSettings
{
    QChar phoneDrive;
    QString uploadPath = QStringLiteral("\\mobile\\audio\\"); // ActiveUploadPath
    bool rename = true;
    TrackTexts texts; // the rename template (and the unit text of <bitrate>)
    bool autoEncode = true;
    QString maxBitrate = QStringLiteral("128");
    bool checkFreeSpace = false;
    EncoderSettings encoder; // the options dialog's converter set
    ConverterPrograms programs;
    IntakeSettings aacInfo;
    int parallelConversions = 0; // conversions at once; 0 for as many as there are cores

    // PhoneDrive + ":" + the upload path, with a trailing backslash.
    QString uploadFolder() const
    {
        return FilePaths::WithTrailingBackslash(QString(phoneDrive) + QLatin1Char(':') + uploadPath);
    }
};
