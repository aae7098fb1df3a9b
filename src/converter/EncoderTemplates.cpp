/*
 * Fills the LAME and AACP argument templates from EncoderSettings and the track's tags. Each Fill
 * function starts a CommandLine from its template and replaces its placeholders. Option texts go
 * in as plain text, while paths and tag values are appended with Kind::Path or Kind::Tag so that
 * CommandLine keeps them whole. Double quotes in tag values are turned into apostrophes first, so
 * a value cannot close the quotes around it.
 */
#include "EncoderTemplates.h"

#include "platform/TextCleaning.h"

#include <algorithm>

namespace {

using Kind = CommandLine::Kind;

// A tag value as it goes into a quoted option: double quotes become apostrophes.
QString QuoteSafe(QString value)
{
    // Example: 12" Mix becomes 12' Mix.
    value.replace(u'"', u'\'');
    return value;
}

// `"value"` with the value kept whole.
CommandLine Quoted(const QString &value, Kind kind)
{
    CommandLine line;
    // The two quotes are plain text around one value of the given kind.
    line.append(QStringLiteral("\"")).append(value, kind).append(QStringLiteral("\""));
    return line;
}

QString LameBitrate(const EncoderSettings &s)
{
    // Example: VBR with minimum 64 and maximum 128 gives " -v -b 64 -B 128", or " -v -b64 -B 128"
    // for the custom set of "Convert selected". ABR reuses mp3Bitrate as its target.
    switch (s.mp3BitrateMode) {
    case EncoderSettings::Mp3BitrateMode::Cbr:
        return QStringLiteral(" -b ") + s.mp3Bitrate;
    case EncoderSettings::Mp3BitrateMode::Vbr:
        return (s.customSetOfConvertSelected ? QStringLiteral(" -v -b") : QStringLiteral(" -v -b ")) + s.mp3MinBitrate +
               QStringLiteral(" -B ") + s.mp3MaxBitrate;
    case EncoderSettings::Mp3BitrateMode::Abr:
        return QStringLiteral(" --abr ") + s.mp3Bitrate;
    }
    // Reached only for a mode value outside the enum, such as an unknown index; it falls back to
    // CBR.
    return QStringLiteral(" -b ") + s.mp3Bitrate;
}

QString LameMode(EncoderSettings::Mp3Mode mode)
{
    switch (mode) {
    case EncoderSettings::Mp3Mode::Auto:
        // Auto adds no option, which leaves the channel mode to LAME.
        return {};
    case EncoderSettings::Mp3Mode::Stereo:
        return QStringLiteral(" -m s");
    case EncoderSettings::Mp3Mode::JointStereo:
        return QStringLiteral(" -m j");
    case EncoderSettings::Mp3Mode::Mono:
        return QStringLiteral(" -m m");
    }
    return {};
}

// " -artist "Band"" for a tag that is not blank; empty otherwise.
CommandLine AacpTagOption(const QString &option, const QString &value)
{
    const QString safe = QuoteSafe(value);
    // A tag that is blank after control characters are trimmed gives no option at all, so AACP
    // never receives an empty -artist "".
    if (TextCleaning::TrimControlChars(safe).isEmpty())
        return {};
    CommandLine line(option);
    line.append(Quoted(safe, Kind::Tag));
    return line;
}

} // namespace

const QStringList &AacVbrQualityNames()
{
    // The position in this list is the index stored in the settings (0 is tape, 4 is normal), so
    // the order must not change.
    static const QStringList names = {
        QStringLiteral("tape"),       QStringLiteral("radio"),       QStringLiteral("internet"),
        QStringLiteral("streaming"),  QStringLiteral("normal"),      QStringLiteral("extreme"),
        QStringLiteral("audiophile"), QStringLiteral("transcoding"),
    };
    return names;
}

CommandLine FillLameEncode(const EncoderSettings &settings, const TrackTags &tags, const QString &inputFile)
{
    CommandLine line(LameEncodeTemplate);
    line.replace(u"<bitrate>", LameBitrate(settings));
    line.replace(u"<mode>", LameMode(settings.mp3Mode));
    // The quality is clamped into LAME's range: 12 becomes 9 and -1 becomes 0.
    line.replace(u"<qual>", QStringLiteral(" -q ") + QString::number(std::clamp(settings.mp3Quality, 0, 9)));
    // The source goes in as a whole Path value inside the template's quotes.
    line.replace(u"<infile>", CommandLine().append(inputFile, Kind::Path));
    line.replace(u"<outdir>", QStringLiteral("C:\\"));
    line.replace(u"<outfile>", QStringLiteral("temp.mp3"));
    line.replace(u"<artist>", CommandLine().append(QuoteSafe(tags.artist), Kind::Tag));
    line.replace(u"<title>", CommandLine().append(QuoteSafe(tags.title), Kind::Tag));
    line.replace(u"<album>", CommandLine().append(QuoteSafe(tags.album), Kind::Tag));
    return line;
}

CommandLine FillLameDecode(const QString &path)
{
    CommandLine line(LameDecodeTemplate);
    line.replace(u"<infile>", CommandLine().append(path, Kind::Path));
    line.replace(u"<outfile>", QStringLiteral("C:\\temp.wav"));
    return line;
}

CommandLine FillAacpEncode(const EncoderSettings &settings, const TrackTags &tags)
{
    CommandLine line(AacpEncodeTemplate);
    // <tags> is replaced first because it brings in the three tag placeholders. With tags off, the
    // later tag replacements find nothing left to replace.
    line.replace(u"<tags>", settings.aacWriteTags ? QStringLiteral("<artist> <title> <album>") : QString());

    if (settings.aacBitrateMode == EncoderSettings::AacBitrateMode::Vbr) {
        const QStringList &names = AacVbrQualityNames();
        // An index outside the list falls back to "normal" (index 4). No blank separates the name
        // from the option, so index 5 gives " -vbrextreme".
        const int index = settings.aacVbrQuality >= 0 && settings.aacVbrQuality < names.size()
                              ? settings.aacVbrQuality
                              : int(names.indexOf(QStringLiteral("normal")));
        line.replace(u"<bitrate>", QStringLiteral(" -vbr") + names.at(index));
    } else {
        line.replace(u"<bitrate>", QStringLiteral(" -cbr ") + settings.aacBitrate);
    }
    const bool mono = settings.aacMode == EncoderSettings::AacMode::ForceMono;
    line.replace(u"<mode>", mono ? QStringLiteral(" -mono mix") : QString());
    const bool he = settings.aacProfile == EncoderSettings::AacProfile::He;
    line.replace(u"<profile>", he ? QStringLiteral(" -profile HE") : QStringLiteral(" -profile LC"));
    // Only the value 1 means fast; any other value, 0 included, gives high quality.
    const bool fast = settings.aacQuality == 1;
    line.replace(u"<qual>", fast ? QStringLiteral(" -quality fast") : QStringLiteral(" -quality high"));
    // The work files go in as fixed quoted text rather than Path values.
    line.replace(u"<infile>", QStringLiteral("\"C:\\temp.wav\""));
    line.replace(u"<outfile>", QStringLiteral("\"C:\\temp.m4a\""));
    line.replace(u"<artist>", AacpTagOption(QStringLiteral(" -artist "), tags.artist));
    line.replace(u"<title>", AacpTagOption(QStringLiteral(" -title "), tags.title));
    line.replace(u"<album>", AacpTagOption(QStringLiteral(" -album "), tags.album));
    return line;
}

CommandLine AacdDecodeArgs(const QString &path)
{
    // The trailing blank separates the -o path from the quoted source path that follows.
    CommandLine line(QStringLiteral(" -o C:\\temp.wav "));
    line.append(Quoted(path, Kind::Path));
    return line;
}
