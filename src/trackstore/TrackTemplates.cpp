/*
 * Fills the display, hint and rename templates of one table row by replacing switches with the
 * row's values, one pass per switch in a fixed order, then cleans rename results for use as file
 * names. TrackLineFormatter splits a display template once into literal and switch pieces and
 * joins them per row, falling back to the pass-by-pass FormatTrackLine whenever joining could give
 * a different text. A bad play time never stops a pass: it is reported through an ok flag or an
 * empty optional.
 */
#include "TrackTemplates.h"

#include "i18n/MessageTexts.h"
#include "platform/FilePaths.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {

using namespace TrackColumn;

// One pass: every occurrence of `name`, letter case ignored, gets the value, which is only
// worked out when the switch occurs (so an unused play time cannot fail). Inserted text is not
// scanned again by this pass. Every switch begins with "<", so only those places are compared;
// lists of 100 000 lines are formatted this way.
void ReplaceSwitch(QString &text, QLatin1String name, const std::function<QString()> &value)
{
    // Every switch name begins with "<", so only places holding that character are compared with
    // the name.
    const QChar first = QLatin1Char(name.front());
    qsizetype at = text.indexOf(first);
    while (at >= 0 && !QStringView(text).sliced(at).startsWith(name, Qt::CaseInsensitive))
        at = text.indexOf(first, at + 1);
    if (at < 0)
        return;
    // The value is asked for once, only after a first match, however often the switch occurs:
    // "<Artist>, <artist>" reads the artist once and gets it twice.
    const QString inserted = value();
    QString result;
    result.reserve(text.size() + inserted.size());
    qsizetype copied = 0;
    while (at >= 0) {
        result += QStringView(text).sliced(copied, at - copied);
        result += inserted;
        // The next search starts after the replaced name in the original text, so a value that
        // holds a switch name stays as it is in this pass.
        copied = at + name.size();
        at = text.indexOf(first, copied);
        while (at >= 0 && !QStringView(text).sliced(at).startsWith(name, Qt::CaseInsensitive))
            at = text.indexOf(first, at + 1);
    }
    result += QStringView(text).sliced(copied);
    text = std::move(result);
}

// The play time for a template; the Time text itself when it is not a play time.
QString PlayTime(const TrackTable &table, int row, bool &ok)
{
    bool timeOk = false;
    const QString formatted = FormatPlayTime(table.value(Time, row), &timeOk);
    // The flag only goes from true to false, so one bad time anywhere in the template leaves it
    // false.
    ok = ok && timeOk;
    return formatted;
}

// The display switches in the order of their passes, with the column each shows.
struct DisplaySwitch
{
    QLatin1String name;
    const QString &column;
};
// The order must match the passes of FormatTrackLine, and kTimeSwitch and kBitRateSwitch are
// positions in this array.
const DisplaySwitch kSwitches[] = {
    {QLatin1String("<artist>"), Artist},   {QLatin1String("<title>"), Title}, {QLatin1String("<album>"), Album},
    {QLatin1String("<time>"), Time},       {QLatin1String("<size>"), Size},   {QLatin1String("<filename>"), FileName},
    {QLatin1String("<bitrate>"), BitRate},
};
constexpr int kTimeSwitch = 3;
constexpr int kBitRateSwitch = 6;

QString TwoDigits(int value)
{
    // Only 0 to 9 get a leading zero: 5 gives "05", 125 stays "125".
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
    // "125:5" is 7505 seconds by TimeToSeconds, giving 125 minutes and 5 seconds, shown as
    // "125:05".
    return TwoDigits(total / 60) + QLatin1Char(':') + TwoDigits(total % 60);
}

QString FormatTrackLine(const TrackTable &table, int row, TrackLineKind kind, const TrackTexts &texts, bool *ok)
{
    // The flag stays true when the template has no "<time>", since the time is then never read.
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
        // Only the track list adds the unit; library lines show the bare bit rate.
        return kind == TrackLineKind::TrackList ? bitRate + QLatin1Char(' ') + texts.kbps : bitRate;
    });
    if (ok)
        *ok = timeOk;
    return text;
}

TrackLineFormatter::TrackLineFormatter(const TrackTable &table, TrackLineKind kind, const TrackTexts &texts)
    : table_(table)
    , kind_(kind)
    , texts_(texts)
{
    const QString &text = texts_.displayTemplate;
    QString literal;
    // Runs of text between switches become one literal piece, and two adjacent switches get no
    // empty piece between them.
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) != u'<') {
            literal += text.at(i++);
            continue;
        }
        const QStringView rest = QStringView(text).sliced(i);
        const auto found = std::find_if(std::begin(kSwitches), std::end(kSwitches), [rest](const DisplaySwitch &s) {
            return rest.startsWith(s.name, Qt::CaseInsensitive);
        });
        // A switch missing from kSwitches, such as "<type>", also ends up here; FormatTrackLine
        // has no pass for it and leaves it as text.
        if (found == std::end(kSwitches)) {
            // A "<" of the template's own could start a switch together with an inserted value.
            joinable_ = false;
            return;
        }
        if (!literal.isEmpty())
            pieces_.push_back({std::exchange(literal, QString()), -1});
        // column() is called here for each switch the template uses, so the table must declare
        // those columns; line() later reads the values through this pointer.
        pieces_.push_back({QString(), int(found - std::begin(kSwitches)), &table_.column(found->column)});
        i += found->name.size();
    }
    if (!literal.isEmpty())
        pieces_.push_back({literal, -1});
    // The unit joins the bit rate of the track list; its text is translatable.
    if (kind_ == TrackLineKind::TrackList && texts_.kbps.contains(u'<'))
        joinable_ = false;
}

QString TrackLineFormatter::line(int row, bool *ok) const
{
    // The pieces may be incomplete when joining was turned off, so they are not used then.
    if (!joinable_)
        return FormatTrackLine(table_, row, kind_, texts_, ok);
    bool timeOk = true;
    QString line;
    for (const Piece &piece : pieces_) {
        if (piece.field < 0) {
            line += piece.literal;
            continue;
        }
        QString value = piece.values->at(row);
        // A bad time gives back the Time text as it is and clears the flag, as FormatTrackLine
        // does.
        if (piece.field == kTimeSwitch)
            value = FormatPlayTime(value, &timeOk);
        else if (piece.field == kBitRateSwitch && kind_ == TrackLineKind::TrackList)
            value += QLatin1Char(' ') + texts_.kbps;
        // The check comes after the time is formatted and the unit is added, since either could
        // bring a "<"; the whole row is then made pass by pass.
        if (value.contains(u'<'))
            return FormatTrackLine(table_, row, kind_, texts_, ok);
        line += value;
    }
    if (ok)
        *ok = timeOk;
    return line;
}

namespace {

// The name of the format that a file of this lower-cased extension holds, for "<type>"; empty
// for an extension no music file has.
QString FormatOfExtensionName(const QString &extension)
{
    // MP3 and AAC get fixed names, while the other formats get their names from message texts
    // through Msg.
    if (extension == QLatin1String(".mp3"))
        return QStringLiteral("MPEG Audio");
    if (extension == QLatin1String(".m4a") || extension == QLatin1String(".mp4"))
        return QStringLiteral("AAC Audio");
    static const QList<std::pair<QLatin1String, const char16_t *>> kOthers = {
        {QLatin1String(".flac"), u"format_flac"},      {QLatin1String(".ogg"), u"format_ogg_vorbis"},
        {QLatin1String(".oga"), u"format_ogg_vorbis"}, {QLatin1String(".opus"), u"format_opus"},
        {QLatin1String(".wav"), u"format_wav"},        {QLatin1String(".aif"), u"format_aiff"},
        {QLatin1String(".aiff"), u"format_aiff"},      {QLatin1String(".wma"), u"format_wma"},
    };
    for (const auto &[known, key] : kOthers) {
        if (extension == known)
            return Msg(key);
    }
    return {};
}

} // namespace

std::optional<QString> FormatHintText(const TrackTable &tracks, int row, const TrackTexts &texts)
{
    // Each value in the hint is its caption, a blank and the value; the "<type>" text is not
    // captioned.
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
    // The extension and format name are worked out before the passes, whether or not the template
    // holds "<type>".
    const QString extension = FilePaths::LowerExtension(tracks.value(FileName, row));
    const QString type = FormatOfExtensionName(extension);
    // With no format name, the "<type>" pass is skipped and the switch stays in the text.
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
    // The rename template uses "<ext>" in place of "<filename>", with the extension as
    // FilePaths::Extension returns it.
    ReplaceSwitch(text, QLatin1String("<ext>"), [&] { return FilePaths::Extension(tracks.value(FileName, row)); });
    ReplaceSwitch(text, QLatin1String("<bitrate>"),
                  [&] { return tracks.value(BitRate, row) + QLatin1Char(' ') + texts.kbps; });
    ReplaceSwitch(text, QLatin1String("<#>"), [&] {
        for (qsizetype i = 0; i < allMusic.size(); ++i) {
            bool isNumber = false;
            // isNumber is tested as well because a text that is not a number converts to 0 and
            // must not match row 0. With allMusic {"4", "0", "2"}, row 2 gives "3" and row 7 gives
            // "0".
            if (allMusic.at(i).toInt(&isNumber) == row && isNumber)
                return QString::number(i + 1);
        }
        return QStringLiteral("0");
    });
    if (ok)
        *ok = timeOk;
    // Cleaning comes after every pass, so the colon of a formatted time such as "03:15" becomes
    // "03.15".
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
    // Switches that no pass replaced lose their angle brackets here: "<type>" becomes " type ".
    name.replace(u'<', u' ');
    // The card's file system refuses double quotes in names.
    name.replace(u'"', u'\'');
    return name;
}
