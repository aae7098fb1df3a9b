#pragma once

#include "settings/ProgramPaths.h"
#include "trackstore/TrackTemplates.h"

#include <QString>
#include <QStringList>

// The converter settings of one set: sections AAC and MP3 form the default set (options
// dialog, automatic conversion), AAC CUSTOM and MP3 CUSTOM the custom set (converter panel).
// Both sets have the same fields and defaults. List settings hold the selected index.
struct ConverterSet
{
    // AAC
    QString aacExtention = QStringLiteral(".m4a"); // stored only
    int aacQuality = 0;                            // 0 "Highest quality", 1 "Fast speed"
    int aacBitrateMode = 0;                        // 0 CBR, 1 VBR
    QString aacCbr = QStringLiteral("128");        // kbit/s, any typed text
    int aacVbr = 4;                                // index in AacQualityNames(); 4 is "normal"
    int aacMode = 0;                               // 0 "Auto", 1 "Forse mono"
    int aacProfile = 0;                            // 0 LC, 1 HE
    bool aacWriteTags = true;
    // MP3
    int mp3BitrateMode = 0; // 0 CBR, 1 VBR, 2 ABR
    int mp3Quality = 2;     // 0 (best, slowest) to 9 (poorest, fastest)
    QString mp3Cbr = QStringLiteral("128");
    QString mp3VbrMin = QStringLiteral("64");
    QString mp3VbrMax = QStringLiteral("128");
    int mp3Mode = 0; // 0 Auto, 1 Stereo, 2 Joint Stereo, 3 Mono

    bool operator==(const ConverterSet &) const = default;
};

// Every setting of the settings file with its default, plus the language list found when the
// settings were loaded. The three number boxes (detection interval, hint delays) hold text, as
// the user typed it; the *Ms() functions give the whole number in effect.
// Plain data, copied freely; read by workers through copies.
struct Settings
{
    // SETTINGS
    bool checkFreeSpace = false;
    bool autoDetect = false;
    bool onlyRemovableDevices = true;
    QString uploadPath = QStringLiteral("\\mobile\\audio\\");
    QString transFlashDetectInterval = QStringLiteral("2000");
    bool autoReadDB = true;
    bool rename = true;
    QString renameTo = QStringLiteral("<artist> - <title><ext>");
    bool readDB = true;
    bool readFiles = true;
    bool firstRun = true; // as last read; always saved as 0
    QString showTracksAs = QStringLiteral("<artist> - <title> (<time>)");
    // Files in formats the phone does not play are added, to be converted on the way to it.
    bool convertOtherFormats = true;

    // INTERFACE
    bool showPanel = true;
    QString language = QStringLiteral("English.lng"); // file name of the selected language
    bool infoHints = true;
    QString infoHintsShowAfter = QStringLiteral("1000");
    QString infoHintsHideAfter = QStringLiteral("4000");
    bool multiLinePlaylist = false;

    // ENCODING: the three programs (see DefaultSettings), the automatic conversion, the panel.
    QString lame;
    QString aacd;
    QString aacp;
    QString maxBitrate = QStringLiteral("128");
    bool autoEncode = true;
    int convertToFormat = 0; // 0 MP3, 1 AAC (FormatNames())
    int convertToFormatCustom = 0;
    bool customConvert = true;
    bool customReplace = true;
    // Conversions at once: 0 for as many as the computer has cores (parallelConversionCount()).
    QString parallelConversions = QStringLiteral("0");

    ConverterSet defaultConverterSet; // AAC, MP3
    ConverterSet customConverterSet;  // AAC CUSTOM, MP3 CUSTOM

    // Beside the settings: the language files offered, by file name.
    QStringList languages;

    // The card-detection period; the default 2000 when the text is not a whole number above 0.
    int detectIntervalMs() const;
    // The info-hint delays; their defaults 1000 and 4000 when the text is not a whole number
    // of 0 or more.
    int hintShowAfterMs() const;
    int hintHideAfterMs() const;
    // The conversions a run does at once: 0 (as many as there are cores) when the text is not a
    // whole number of 0 or more.
    int parallelConversionCount() const;

    bool operator==(const Settings &) const = default;
};

// Whether the text of a number box is a value its setting takes: a whole number above 0 for
// the detection interval, of 0 or more for the hint delays and the conversions at once. Any other text leaves the
// default in effect.
bool IsValidDetectInterval(const QString &text);
bool IsValidHintDelay(const QString &text);
bool IsValidParallelConversions(const QString &text);

// The defaults of every key. The encoder paths depend on the folders: on Linux LAME is the
// "lame" found on the PATH (else "lame" in the program folder), AACD and AACP are brindle-aacd
// and brindle-aacp in the install folder; on Windows lame.exe, AACD.exe and AACP.exe in the
// program folder.
Settings DefaultSettings(const ProgramPaths &paths);

// The track texts with the display and rename templates of `settings` (captions in English
// until the windows translate them).
TrackTexts TrackTextsOf(const Settings &settings);

// The value lists of the dialog and the converter panel.
QStringList BitrateNames();    // "56" ... "192"
QStringList FormatNames();     // "MPEG Audio (MP3)", "AAC Audio (M4A/MP4)"
QStringList AacQualityNames(); // "tape" ... "transcoding"
// The templates offered for renaming uploaded files and for showing tracks, in list order.
QStringList RenameTemplateNames();
QStringList DisplayTemplateNames();
