#pragma once

#include <QString>

// The converter settings in effect for one conversion run, taken from either converter set of
// the settings (the options dialog's set or the converter panel's custom set). Plain values; the
// enums hold the list indexes stored in the settings file (stored in files; never renumber).
struct EncoderSettings
{
    enum class Format { Mp3 = 0, Aac = 1 };
    enum class Mp3BitrateMode { Cbr = 0, Vbr = 1, Abr = 2 };
    enum class Mp3Mode { Auto = 0, Stereo = 1, JointStereo = 2, Mono = 3 };
    enum class AacBitrateMode { Cbr = 0, Vbr = 1 };
    enum class AacMode { Auto = 0, ForceMono = 1 };
    enum class AacProfile { Lc = 0, He = 1 };

    Format targetFormat = Format::Mp3;

    Mp3BitrateMode mp3BitrateMode = Mp3BitrateMode::Cbr;
    QString mp3Bitrate = QStringLiteral("128"); // also the ABR target
    QString mp3MinBitrate = QStringLiteral("64");
    QString mp3MaxBitrate = QStringLiteral("128");
    Mp3Mode mp3Mode = Mp3Mode::Auto;
    int mp3Quality = 2; // 0 (best, slowest) to 9 (fastest)

    AacBitrateMode aacBitrateMode = AacBitrateMode::Cbr;
    QString aacBitrate = QStringLiteral("128");
    int aacVbrQuality = 4; // index into AacVbrQualityNames(); 4 is "normal"
    AacMode aacMode = AacMode::Auto;
    AacProfile aacProfile = AacProfile::Lc;
    int aacQuality = 0; // 0 "Highest quality", 1 "Fast speed"
    bool aacWriteTags = true;

    // True for the custom set used by "Convert selected": its VBR option is written "-v -b64"
    // (the minimum joined to -b), which lame reads the same as "-v -b 64".
    bool customSetOfConvertSelected = false;
};
