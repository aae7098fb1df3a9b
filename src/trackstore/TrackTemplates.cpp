#include "TrackTemplates.h"

#include "platform/FilePaths.h"

#include <functional>

namespace
{

using namespace TrackColumn;

// One pass: every occurrence of `name`, letter case ignored, gets the value, which is only
// worked out when the switch occurs (so an unused play time cannot fail). Inserted text is not
// scanned again by this pass.
void ReplaceSwitch(QString &text, QLatin1String name, const std::function<QString()> &value)
{
    if (text.contains(name, Qt::CaseInsensitive))
        text.replace(name, value(), Qt::CaseInsensitive);
}

// The play time for a template; the Time text itself when it is not a play time.
QString PlayTime(const TrackTable &table, int row, bool &ok)
{
    bool timeOk = false;
    const QString formatted = FormatPlayTime(table.value(Time, row), &timeOk);
    ok = ok && timeOk;
    return formatted;
}

QString TwoDigits(int value)
{
    return value >= 0 && value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

} // namespace

QString TrackTexts::DefaultHintTemplate()
{
    return QStringLiteral("<artist>\r\n<album>\r\n<title>\r\n<time>\r\n<type>\r\n<bitrate> kbps\r\n<size> b.");
}

QString FormatPlayTime(const QString &time, bool *ok)
{
    bool valid = false;
    const int total = TimeToSeconds(time, &valid);
    if (ok)
        *ok = valid;
    if (!valid)
        return time;
    return TwoDigits(total / 60) + QLatin1Char(':') + TwoDigits(total % 60);
}

QString FormatTrackLine(const TrackTable &table, int row, TrackLineKind kind, const TrackTexts &texts, bool *ok)
{
    bool timeOk = true;
    QString text = texts.displayTemplate;
    ReplaceSwitch(text, QLatin1String("<artist>"), [&] { return table.value(Artist, row); });
    ReplaceSwitch(text, QLatin1String("<title>"), [&] { return table.value(Title, row); });
    ReplaceSwitch(text, QLatin1String("<album>"), [&] { return table.value(Album, row); });
    ReplaceSwitch(text, QLatin1String("<time>"), [&] { return PlayTime(table, row, timeOk); });
    ReplaceSwitch(text, QLatin1String("<size>"), [&] { return table.value(Size, row); });
    ReplaceSwitch(text, QLatin1String("<filename>"), [&] { return table.value(FileName, row); });
    ReplaceSwitch(text, QLatin1String("<bitrate>"), [&] {
        const QString bitRate = table.value(BitRate, row);
        return kind == TrackLineKind::TrackList ? bitRate + QLatin1Char(' ') + texts.kbps : bitRate;
    });
    if (ok)
        *ok = timeOk;
    return text;
}

std::optional<QString> FormatHintText(const TrackTable &tracks, int row, const TrackTexts &texts)
{
    auto captioned = [&](const QString &caption, const QString &value) { return caption + QLatin1Char(' ') + value; };
    bool timeOk = true;
    QString text = texts.hintTemplate;
    ReplaceSwitch(text, QLatin1String("<artist>"),
                  [&] { return captioned(texts.artistCaption, tracks.value(Artist, row)); });
    ReplaceSwitch(text, QLatin1String("<title>"),
                  [&] { return captioned(texts.titleCaption, tracks.value(Title, row)); });
    ReplaceSwitch(text, QLatin1String("<album>"),
                  [&] { return captioned(texts.albumCaption, tracks.value(Album, row)); });
    ReplaceSwitch(text, QLatin1String("<time>"),
                  [&] { return captioned(texts.timeCaption, PlayTime(tracks, row, timeOk)); });
    ReplaceSwitch(text, QLatin1String("<size>"), [&] { return captioned(texts.sizeCaption, tracks.value(Size, row)); });
    const QString extension = FilePaths::LowerExtension(tracks.value(FileName, row));
    QString type;
    if (extension == QLatin1String(".mp3"))
        type = QStringLiteral("MPEG Audio");
    else if (extension == QLatin1String(".m4a") || extension == QLatin1String(".mp4"))
        type = QStringLiteral("AAC Audio");
    if (!type.isEmpty())
        ReplaceSwitch(text, QLatin1String("<type>"), [&] { return type; });
    ReplaceSwitch(text, QLatin1String("<bitrate>"),
                  [&] { return captioned(texts.bitrateCaption, tracks.value(BitRate, row)); });
    if (!timeOk)
        return std::nullopt;
    return text;
}

QString BuildUploadName(const TrackTable &tracks, const QStringList &allMusic, int row, const TrackTexts &texts,
                        bool *ok)
{
    bool timeOk = true;
    QString text = texts.renameTemplate;
    ReplaceSwitch(text, QLatin1String("<artist>"), [&] { return tracks.value(Artist, row); });
    ReplaceSwitch(text, QLatin1String("<title>"), [&] { return tracks.value(Title, row); });
    ReplaceSwitch(text, QLatin1String("<album>"), [&] { return tracks.value(Album, row); });
    ReplaceSwitch(text, QLatin1String("<time>"), [&] { return PlayTime(tracks, row, timeOk); });
    ReplaceSwitch(text, QLatin1String("<size>"), [&] { return tracks.value(Size, row); });
    ReplaceSwitch(text, QLatin1String("<ext>"), [&] { return FilePaths::Extension(tracks.value(FileName, row)); });
    ReplaceSwitch(text, QLatin1String("<bitrate>"),
                  [&] { return tracks.value(BitRate, row) + QLatin1Char(' ') + texts.kbps; });
    ReplaceSwitch(text, QLatin1String("<#>"), [&] {
        for (qsizetype i = 0; i < allMusic.size(); ++i) {
            bool isNumber = false;
            if (allMusic.at(i).toInt(&isNumber) == row && isNumber)
                return QString::number(i + 1);
        }
        return QStringLiteral("0");
    });
    if (ok)
        *ok = timeOk;
    return CleanFileName(text);
}

QString CleanFileName(const QString &text)
{
    QString name = text;
    name.replace(u'/', u' ');
    name.replace(u'|', u' ');
    name.replace(u'\\', u' ');
    name.replace(u'*', u' ');
    name.replace(u':', u'.');
    name.replace(u'?', u' ');
    name.replace(u'>', u' ');
    name.replace(u'<', u' ');
    // The card's file system refuses double quotes in names.
    name.replace(u'"', u'\'');
    return name;
}
