#pragma once

#include "TrackTable.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The texts that show and name a track: the display template (a line of a list), the info-hint
// template (the pop-up over the track list) and the rename template (the file name on the
// phone). A switch such as "<artist>" stands for a field; each switch is replaced in its own
// pass over the whole text, in a fixed order, letter case ignored; text inserted by a pass is
// scanned by the later passes only. Any thread may call these.

// The templates and captions in effect: the display and rename templates come from the
// settings, the hint template, unit text and captions from the windows (translatable).
struct TrackTexts
{
    QString displayTemplate = QStringLiteral("<artist> - <title> (<time>)");
    QString renameTemplate = QStringLiteral("<artist> - <title><ext>");
    QString hintTemplate = DefaultHintTemplate();
    QString kbps = QStringLiteral("kbps");
    QString artistCaption = QStringLiteral("Artist:");
    QString titleCaption = QStringLiteral("Title:");
    QString albumCaption = QStringLiteral("Album:");
    QString timeCaption = QStringLiteral("Time:");
    QString sizeCaption = QStringLiteral("Size:");
    QString bitrateCaption = QStringLiteral("Bitrate:");

    // Seven lines separated by CR LF: artist, album, title, time, type, bitrate, size.
    static QString DefaultHintTemplate();
};

// Which list a display line is for: the track list shows the bit rate with its unit.
enum class TrackLineKind { TrackList, Library };

// A Time text "m:s" as minutes ":" seconds, each of at least two digits, seconds below 60
// ("2:75" gives "03:15"). `ok` is false (and the text comes back unchanged) when it has no ":"
// or a part that is not a whole number.
QString FormatPlayTime(const QString &time, bool *ok = nullptr);

// The display line of one row of the track list (kind TrackList) or of the media library or
// deleted list (kind Library). When the template needs the play time and the row's Time is not
// a play time, the line shows the Time text as it is and `ok` is false.
QString FormatTrackLine(const TrackTable &table, int row, TrackLineKind kind, const TrackTexts &texts,
                        bool *ok = nullptr);

// FormatTrackLine for many rows of one table with one template, read once: a template whose
// only "<" are those of its switches gives each line by joining its pieces, unless a row's
// value holds a "<" (which a later pass could take for a switch); such rows, and every row of
// another template, are made by FormatTrackLine. The table must outlive the formatter; the
// texts are copied.
class TrackLineFormatter
{
public:
    TrackLineFormatter(const TrackTable &table, TrackLineKind kind, const TrackTexts &texts);

    QString line(int row, bool *ok = nullptr) const;

private:
    struct Piece
    {
        QString literal;
        int field = -1;                      // the switch's pass, or -1 for literal text
        const QStringList *values = nullptr; // the switch's column
    };

    const TrackTable &table_;
    TrackLineKind kind_;
    TrackTexts texts_;
    bool joinable_ = true;
    std::vector<Piece> pieces_;
};

// The info-hint text of one track list row; nothing when the row's Time is needed and is not a
// play time. "<type>" stays in the text for files that are neither MP3 nor AAC.
std::optional<QString> FormatHintText(const TrackTable &tracks, int row, const TrackTexts &texts);

// The file name (without folder) under which a track list row is copied when renaming is on,
// cleaned by CleanFileName. `allMusic` is the All Music slot: "<#>" is the row's 1-based position
// there, 0 when it is not there. `ok` is false when the template needs the play time and the
// row's Time is not a play time.
QString BuildUploadName(const TrackTable &tracks, const QStringList &allMusic, int row, const TrackTexts &texts,
                        bool *ok = nullptr);

// Makes a text usable as a file name on the card: "/", "|", "\", "*", "?", ">" and "<" become
// blanks, ":" becomes "." and a double quote becomes an apostrophe. Nothing is trimmed.
QString CleanFileName(const QString &text);
