/*
 * Reads the play time and tags of an AAC file by running the decoder's info command and parsing
 * its console output, then builds a TrackRow from them and appends it to a track table.
 * ReadAacInfo parses with ParseAacInfo or fills an AacReadFailure whose reason DecoderReason
 * shortens. ReadAacRow adds a check that the file exists, a fallback to tags from the file name
 * through AacRowTags, and the bit rate. The overloads taking a QString pointer forward to those
 * taking AacReadFailure and pass on only its message text.
 */
#include "AacTrack.h"

#include "AacdInfoCommand.h"
#include "TrackRow.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackStore.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The value of the first line that begins with `label` (letter case as written), trimmed.
QString LabelledValue(const QStringList &lines, QLatin1String label)
{
    for (const QString &line : lines) {
        // The first matching line wins; no match gives an empty value, which AacRowTags treats as
        // a missing tag.
        if (line.startsWith(label))
            return TrimTag(line.mid(label.size()));
    }
    return {};
}

void SetFailure(AacReadFailure *failure, const QString &path, const QString &reason)
{
    if (failure) {
        // The shown text holds both the path and the reason; the reason is also kept alone for
        // callers that want it without the path.
        failure->text = MsgWith(u"aac_unreadable", {path, reason});
        failure->reason = reason;
    }
}

QString FirstNonBlankLine(const QByteArray &output)
{
    // An output of only blank lines gives an empty string, which the caller turns into the
    // "aac_no_play_time" message.
    for (const QString &line : ConsoleProcess::Lines(output)) {
        if (!TrimTag(line).isEmpty())
            return TrimTag(line);
    }
    return {};
}

} // namespace

std::optional<AacInfo> ParseAacInfo(QStringList lines)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Any line containing "secs" anywhere counts, and only the first one is used.
        if (lines.at(i).contains(QLatin1String("secs"))) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return std::nullopt;

    // The digits before the first "." of the text before "secs"; without a "." the time is 0.
    const QString before = lines.at(found).left(lines.at(found).indexOf(QLatin1String("secs")));
    // Starting with "0" lets an empty digit run still parse. Example: "  123.4 secs" gives before
    // "  123.4 ", dot at 5, digits "0123", seconds 123.
    QString digits = QStringLiteral("0");
    const qsizetype dot = before.indexOf(u'.');
    if (dot >= 0) {
        for (qsizetype i = 0; i < dot; ++i) {
            const QChar ch = before.at(i);
            if (ch >= u'0' && ch <= u'9')
                digits += ch;
        }
    }
    bool ok = false;
    AacInfo info;
    info.seconds = digits.toLongLong(&ok);
    // Only a digit run too long for qint64 makes the conversion fail.
    if (!ok)
        return std::nullopt;
    // The lines were taken by value, so removing the time line changes nothing for the caller.
    lines.removeAt(found);

    info.artist = LabelledValue(lines, QLatin1String("artist:"));
    info.title = LabelledValue(lines, QLatin1String("title:"));
    info.album = LabelledValue(lines, QLatin1String("album:"));
    return info;
}

QString DecoderReason(const QString &line, const QString &decoder, const QStringList &paths)
{
    QString reason = line.trimmed();
    // Console programs put their own name in front of their messages.
    for (const QString &name : {QFileInfo(decoder).fileName(), QFileInfo(decoder).completeBaseName()}) {
        // completeBaseName also catches a name written without its extension. Example: decoder
        // "faad.exe" and line "faad: Error opening file" leave "Error opening file".
        if (!name.isEmpty() && reason.startsWith(name + u':', Qt::CaseInsensitive)) {
            reason = reason.mid(name.size() + 1).trimmed();
            break;
        }
    }
    // The message shown names the file once already: keep what the decoder says after its last
    // mention of the file.
    qsizetype after = -1;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const qsizetype at = reason.lastIndexOf(path);
        if (at >= 0)
            after = std::max(after, at + path.size());
    }
    if (after >= 0) {
        qsizetype from = after;
        // Skips the colons and spaces that separate the path from the decoder's own words.
        while (from < reason.size() && (reason.at(from) == u':' || reason.at(from).isSpace()))
            ++from;
        reason = reason.mid(from);
    }
    if (reason.isEmpty())
        return Msg(u"aac_decoder_failed");
    if (!reason.endsWith(u'.') && !reason.endsWith(u'!') && !reason.endsWith(u'?'))
        reason += u'.';
    return reason;
}

std::optional<AacInfo> ReadAacInfo(const QString &path, const IntakeSettings &settings, AacReadFailure *failure)
{
    ConsoleProcess::Options options;
    options.timeLimit = settings.aacdTimeLimit;
    const ConsoleProcess::Result run = RunEncoder(AacdInfoCommand(settings.aacd, path), options);

    // A timeout or a failed start ends here with the process's error text; only a failed start
    // marks the decoder itself as unusable.
    if (run.status != ConsoleProcess::Status::Finished) {
        SetFailure(failure, path, run.errorText);
        if (failure)
            failure->decoderUnusable = run.status == ConsoleProcess::Status::FailedToStart;
        return std::nullopt;
    }
    QStringList lines = ConsoleProcess::Lines(run.standardOutput);
    // Standard error counts only from a decoder that succeeded: the error line of one that failed
    // may name a file such as "Live 1.5 secs.m4a" and must not pass for a play time.
    if (run.exitCode == 0)
        lines += ConsoleProcess::Lines(run.standardError);
    // A decoder with a nonzero exit code still has its standard output parsed.
    std::optional<AacInfo> info = ParseAacInfo(lines);
    if (!info) {
        const QString line = FirstNonBlankLine(run.standardError);
        const QString reason =
            line.isEmpty() ? Msg(u"aac_no_play_time") : DecoderReason(line, settings.aacd, {path, HostPath(path)});
        SetFailure(failure, path, reason);
    }
    return info;
}

std::optional<AacInfo> ReadAacInfo(const QString &path, const IntakeSettings &settings, QString *error)
{
    AacReadFailure failure;
    std::optional<AacInfo> info = ReadAacInfo(path, settings, &failure);
    // On success the caller's string is left untouched.
    if (!info && error)
        *error = failure.text;
    return info;
}

NameTags AacRowTags(const AacInfo &info, const QString &path, NameVariant variant)
{
    // Without an artist both tags come from the file name; with an artist but no title, the title
    // is the file name part.
    if (info.artist.isEmpty())
        return TagsFromFileName(path, variant);
    if (info.title.isEmpty())
        return {info.artist, FilePaths::FileNamePart(path)};
    return {info.artist, info.title};
}

bool AddAacTrack(TrackStore &store, TrackTable &table, const QString &path, const IntakeSettings &settings,
                 QString *error)
{
    AacReadFailure failure;
    if (AddAacTrack(store, table, path, settings, &failure))
        return true;
    if (error)
        *error = failure.text;
    return false;
}

std::optional<TrackRow> ReadAacRow(const QString &path, const IntakeSettings &settings, bool tracklist,
                                   AacReadFailure *failure)
{
    const std::optional<AacInfo> info = ReadAacInfo(path, settings, failure);
    if (!info)
        return std::nullopt;

    // Checked after the decoder succeeded; both text and reason get the same "file_gone" message.
    const QFileInfo file(HostPath(path));
    if (!file.exists() || !file.isFile()) {
        if (failure)
            failure->text = failure->reason = MsgWith(u"file_gone", path);
        return std::nullopt;
    }

    const NameTags tags = AacRowTags(*info, path, tracklist ? NameVariant::Second : NameVariant::First);
    TrackRow row;
    row.artist = tags.artist;
    row.title = tags.title;
    row.album = info->album;
    // The decoder's tags only: a title or artist taken from the file name does not count.
    row.fromTags = !info->artist.isEmpty() && !info->title.isEmpty() && !info->album.isEmpty();
    row.seconds = info->seconds;
    row.size = file.size();
    // Kilobytes of 1024 bytes, whole divisions; a play time under one second gives 0.
    row.bitRate = tracklist && row.seconds > 0 ? (row.size / 1024) * 8 / row.seconds : 0;
    return row;
}

bool AddAacTrack(TrackStore &store, TrackTable &table, const QString &path, const IntakeSettings &settings,
                 AacReadFailure *failure)
{
    // The row is read as a track list row only when `table` is the store's own track list holder.
    const std::optional<TrackRow> row = ReadAacRow(path, settings, &table == &store.TrackListHolder(), failure);
    if (!row)
        return false;
    AppendTrackRow(store, table, path, *row);
    return true;
}
