/*
 * Turns the text of the number boxes into the whole numbers in effect, and supplies the default
 * settings and the value lists. WholeNumber is the single rule behind both the IsValid* checks and
 * the *Ms() getters. The checks pass kNotANumber as the fallback and test for it, while the
 * getters pass the setting's default, with the same minimum. A text a check rejects is therefore
 * exactly a text its getter replaces by the default.
 */
#include "settings/Settings.h"

#include "settings/EncoderDiscovery.h"

namespace {

// A whole number of at least `minimum`; `fallback` for any other text.
int WholeNumber(const QString &text, int minimum, int fallback)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 250 " gives 250; "2.5", "" or a value outside the int
    // range fail toInt and give the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= minimum ? value : fallback;
}

// Below every minimum used here, so it can never be mistaken for an accepted value.
constexpr int kNotANumber = -1;

} // namespace

bool IsValidDetectInterval(const QString &text)
{
    return WholeNumber(text, 1, kNotANumber) != kNotANumber;
}

bool IsValidHintDelay(const QString &text)
{
    return WholeNumber(text, 0, kNotANumber) != kNotANumber;
}

bool IsValidParallelConversions(const QString &text)
{
    return WholeNumber(text, 0, kNotANumber) != kNotANumber;
}

int Settings::parallelConversionCount() const
{
    // Example: "abc" or "-3" gives 0, "4" gives 4.
    return WholeNumber(parallelConversions, 0, 0);
}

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
    // The encoder paths are the only defaults that depend on the folders; every other field keeps
    // its in-class initialiser.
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
    return {QStringLiteral("tape"),       QStringLiteral("radio"),      QStringLiteral("internet"),
            QStringLiteral("streaming"),  QStringLiteral("normal"),     QStringLiteral("extreme"),
            QStringLiteral("audiophile"), QStringLiteral("transcoding")};
}

QStringList RenameTemplateNames()
{
    return {QStringLiteral("<artist> - <title><ext>"),
            QStringLiteral("<artist> - <album> - <title><ext>"),
            QStringLiteral("<title><ext>"),
            QStringLiteral("<album> - <title><ext>"),
            QStringLiteral("<album> - <artist> - <title><ext>"),
            QStringLiteral("<artist> - <title> (<bitrate>) <ext>"),
            QStringLiteral("<#> - <title><ext>"),
            QStringLiteral("<#> - <artist> - <title><ext>")};
}

QStringList DisplayTemplateNames()
{
    return {QStringLiteral("<artist> - <title> (<time>)"),
            QStringLiteral("<artist> - <album> - <title> (<time>)"),
            QStringLiteral("<title> (<time>)"),
            QStringLiteral("<album> - <title> (<time>)"),
            QStringLiteral("<album> - <artist> - <title> (<time>)"),
            QStringLiteral("<artist> - <title> (<time>) [<size>]"),
            QStringLiteral("<artist> - <title> (<time>|<bitrate>)"),
            QStringLiteral("<filename>")};
}
