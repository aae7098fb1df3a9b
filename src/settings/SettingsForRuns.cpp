/*
 * Builds the per-run snapshots from the settings in effect. EncoderSettingsOf picks one converter
 * set and turns its stored indexes into enums. UploadSettingsOf and ConvertSelectedSettingsOf
 * build on it and on IntakeSettingsOf, adding the program paths and the parallel count.
 */
#include "settings/SettingsForRuns.h"

#include "settings/ActiveUploadPath.h"
#include "transfer/RequiredBytes.h"

#include <algorithm>

EncoderSettings EncoderSettingsOf(const Settings &settings, ConverterSetChoice choice)
{
    const bool custom = choice == ConverterSetChoice::Custom;
    const ConverterSet &set = custom ? settings.customConverterSet : settings.defaultConverterSet;
    // List indexes outside their lists (a hand-edited file) fall back to the first entry.
    auto index = [](int value, int count) { return value >= 0 && value < count ? value : 0; };

    EncoderSettings e;
    e.targetFormat =
        EncoderSettings::Format(index(custom ? settings.convertToFormatCustom : settings.convertToFormat, 2));
    e.mp3BitrateMode = EncoderSettings::Mp3BitrateMode(index(set.mp3BitrateMode, 3));
    e.mp3Bitrate = set.mp3Cbr;
    e.mp3MinBitrate = set.mp3VbrMin;
    e.mp3MaxBitrate = set.mp3VbrMax;
    e.mp3Mode = EncoderSettings::Mp3Mode(index(set.mp3Mode, 4));
    // Quality is a range, not a list, so values outside it clamp to the nearest end: 12 becomes 9,
    // -1 becomes 0.
    e.mp3Quality = std::clamp(set.mp3Quality, 0, 9);
    e.aacBitrateMode = EncoderSettings::AacBitrateMode(index(set.aacBitrateMode, 2));
    e.aacBitrate = set.aacCbr;
    e.aacVbrQuality = set.aacVbr;
    e.aacMode = EncoderSettings::AacMode(index(set.aacMode, 2));
    e.aacProfile = EncoderSettings::AacProfile(index(set.aacProfile, 2));
    e.aacQuality = index(set.aacQuality, 2);
    e.aacWriteTags = set.aacWriteTags;
    e.customSetOfConvertSelected = custom;
    return e;
}

IntakeSettings IntakeSettingsOf(const Settings &settings, QChar phoneDrive)
{
    IntakeSettings intake;
    intake.aacd = settings.aacd;
    // Upper-cased so 'e' and 'E' give the same snapshot; a null QChar stays null.
    intake.phoneDrive = phoneDrive.toUpper();
    intake.conversionLimit = ConversionLimit(settings.autoEncode, settings.maxBitrate);
    intake.otherFormats = settings.convertOtherFormats;
    return intake;
}

UploadSettings UploadSettingsOf(const Settings &settings, QChar phoneDrive)
{
    UploadSettings upload;
    upload.phoneDrive = phoneDrive.toUpper();
    // The upload folder comes from ActiveUploadPath, which LoadSettings sets, not from
    // settings.uploadPath.
    upload.uploadPath = ActiveUploadPath();
    upload.rename = settings.rename;
    upload.texts = TrackTextsOf(settings);
    upload.autoEncode = settings.autoEncode;
    upload.maxBitrate = settings.maxBitrate;
    upload.checkFreeSpace = settings.checkFreeSpace;
    upload.encoder = EncoderSettingsOf(settings, ConverterSetChoice::Default);
    upload.programs = {settings.lame, settings.aacd, settings.aacp, kFfmpegProgram};
    // Called without a drive, so the add settings inside an upload carry a null phone drive.
    upload.aacInfo = IntakeSettingsOf(settings);
    // 0 here means one conversion per core, per the Settings rule.
    upload.parallelConversions = settings.parallelConversionCount();
    return upload;
}

ConvertSelectedSettings ConvertSelectedSettingsOf(const Settings &settings, const QString &destinationFolder)
{
    ConvertSelectedSettings run;
    run.encoder =
        EncoderSettingsOf(settings, settings.customConvert ? ConverterSetChoice::Custom : ConverterSetChoice::Default);
    run.programs = {settings.lame, settings.aacd, settings.aacp, kFfmpegProgram};
    run.aacInfo = IntakeSettingsOf(settings);
    run.replaceSource = settings.customReplace;
    run.parallelConversions = settings.parallelConversionCount();
    run.destinationFolder = destinationFolder;
    return run;
}
