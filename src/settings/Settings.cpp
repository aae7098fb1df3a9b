#include "settings/Settings.h"

#include "settings/EncoderDiscovery.h"

namespace {

// A whole number of at least `minimum`; `fallback` for any other text.
int WholeNumber(const QString &text, int minimum, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= minimum ? value : fallback;
}

} // namespace

int Settings::detectIntervalMs() const
{
    // A period of 0 would make the detection timer fire without pause.
    return WholeNumber(transFlashDetectInterval, 1, 2000);
}

int Settings::hintShowAfterMs() const
{
    return WholeNumber(infoHintsShowAfter, 0, 1000);
}

int Settings::hintHideAfterMs() const
{
    return WholeNumber(infoHintsHideAfter, 0, 4000);
}

Settings DefaultSettings(const ProgramPaths &paths)
{
    Settings settings;
    settings.lame = DefaultLamePath(paths);
    settings.aacd = DefaultAacdPath(paths);
    settings.aacp = DefaultAacpPath(paths);
    return settings;
}

TrackTexts TrackTextsOf(const Settings &settings)
{
    TrackTexts texts;
    texts.displayTemplate = settings.showTracksAs;
    texts.renameTemplate = settings.renameTo;
    return texts;
}

QStringList BitrateNames()
{
    return {QStringLiteral("56"),  QStringLiteral("64"),  QStringLiteral("96"), QStringLiteral("112"),
            QStringLiteral("128"), QStringLiteral("160"), QStringLiteral("192")};
}

QStringList FormatNames()
{
    return {QStringLiteral("MPEG Audio (MP3)"), QStringLiteral("AAC Audio (M4A/MP4)")};
}

QStringList AacQualityNames()
{
    return {QStringLiteral("tape"),      QStringLiteral("radio"),   QStringLiteral("internet"),
            QStringLiteral("streaming"), QStringLiteral("normal"),  QStringLiteral("extreme"),
            QStringLiteral("audiophile"), QStringLiteral("transcoding")};
}
