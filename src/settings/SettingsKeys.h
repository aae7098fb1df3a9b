/*
 * Names every section and key of the settings file as compile-time Latin-1 constants, used by the
 * key tables in SettingsFile.cpp so reading, writing and resetting share one spelling. The
 * converter key names are reused in both the plain and the CUSTOM sections. The MP3 sections also
 * reuse the AAC names BitrateMode, Quality, CBR and Mode.
 */
#pragma once

#include <QLatin1String>

// Section and key names of the settings file. Stored in files; never rename.
namespace SettingsKeys {

inline constexpr QLatin1String kSettings("SETTINGS");
inline constexpr QLatin1String kInterface("INTERFACE");
inline constexpr QLatin1String kEncoding("ENCODING");
inline constexpr QLatin1String kAac("AAC");
inline constexpr QLatin1String kMp3("MP3");
// Sections of the custom converter set: CustomSection maps AAC and MP3 to these, and ResetSettings
// removes them with the others.
inline constexpr QLatin1String kAacCustom("AAC CUSTOM");
inline constexpr QLatin1String kMp3Custom("MP3 CUSTOM");
// Drive letters and the host folders they stand for (E=/media/ann/CARD).
inline constexpr QLatin1String kDrives("DRIVES");

// SETTINGS
inline constexpr QLatin1String kCheckFreeSpace("CheckFreeSpace");
inline constexpr QLatin1String kAutoDetect("AutoDetect");
inline constexpr QLatin1String kOnlyRemovableDevices("OnlyRemovableDevices");
inline constexpr QLatin1String kUploadPath("UploadPath");
// Stored as an integer although the setting holds text; SettingsFile reads and writes it by the
// int rules.
inline constexpr QLatin1String kTransFlashDetectInterval("TransFlashDetectInterval");
inline constexpr QLatin1String kAutoReadDB("AutoReadDB");
inline constexpr QLatin1String kRename("Rename");
inline constexpr QLatin1String kRenameTo("RenameTo");
inline constexpr QLatin1String kReadDB("ReadDB");
inline constexpr QLatin1String kReadFiles("ReadFiles");
// Not in the key table: LoadSettings reads it with a default of true, and SaveSettings always
// writes false.
inline constexpr QLatin1String kFirstRun("FirstRun");
inline constexpr QLatin1String kShowTracksAs("ShowTracksAs");
inline constexpr QLatin1String kConvertOtherFormats("ConvertOtherFormats");

// INTERFACE
inline constexpr QLatin1String kShowPanel("ShowPanel");
// In the key table; after reading, LoadSettings replaces the value with LanguageFiles::Select's
// result.
inline constexpr QLatin1String kLanguage("Language");
inline constexpr QLatin1String kInfoHints("InfoHints");
inline constexpr QLatin1String kInfoHintsShowAfter("InfoHintsShowAfter");
inline constexpr QLatin1String kInfoHintsHideAfter("InfoHintsHideAfter");
inline constexpr QLatin1String kMultiLinePlaylist("MultiLinePlaylist");

// ENCODING
inline constexpr QLatin1String kLame("LAME");
inline constexpr QLatin1String kAacd("AACD");
inline constexpr QLatin1String kAacp("AACP");
inline constexpr QLatin1String kMaxBitrate("MaxBitrate");
inline constexpr QLatin1String kAutoEncode("AutoEncode");
inline constexpr QLatin1String kConvertToFormat("ConvertToFormat");
inline constexpr QLatin1String kConvertToFormatCustom("ConvertToFormatCustom");
inline constexpr QLatin1String kCustomConvert("CustomConvert");
inline constexpr QLatin1String kCustomReplace("CustomReplace");
// Read and written as plain text, so unlike the detection interval it is stored as typed.
inline constexpr QLatin1String kParallelConversions("ParallelConversions");

// AAC and AAC CUSTOM ("Extention" is spelled as the file has always spelled it)
inline constexpr QLatin1String kExtention("Extention");
inline constexpr QLatin1String kQuality("Quality");
inline constexpr QLatin1String kBitrateMode("BitrateMode");
inline constexpr QLatin1String kCbr("CBR");
inline constexpr QLatin1String kVbr("VBR");
inline constexpr QLatin1String kMode("Mode");
inline constexpr QLatin1String kProfile("Profile");
inline constexpr QLatin1String kWriteTags("WriteTags");

// MP3 and MP3 CUSTOM (also BitrateMode, Quality, CBR, Mode)
inline constexpr QLatin1String kVbrMin("VBR_MIN");
inline constexpr QLatin1String kVbrMax("VBR_MAX");

} // namespace SettingsKeys
