#include "AacTrack.h"

#include "TrackRow.h"
#include "i18n/MessageTexts.h"
#include "converter/EncoderCommand.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackStore.h"

#include <QFileInfo>

namespace {

// The value of the first line that begins with `label` (letter case as written), trimmed.
QString LabelledValue(const QStringList &lines, QLatin1String label)
{
    for (const QString &line : lines) {
        if (line.startsWith(label))
            return TrimTag(line.mid(label.size()));
    }
    return {};
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString FirstNonBlankLine(const QByteArray &output)
{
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
        if (lines.at(i).contains(QLatin1String("secs"))) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return std::nullopt;

    // The digits before the first "." of the text before "secs"; without a "." the time is 0.
    const QString before = lines.at(found).left(lines.at(found).indexOf(QLatin1String("secs")));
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
    if (!ok)
        return std::nullopt;
    lines.removeAt(found);

    info.artist = LabelledValue(lines, QLatin1String("artist:"));
    info.title = LabelledValue(lines, QLatin1String("title:"));
    info.album = LabelledValue(lines, QLatin1String("album:"));
    return info;
}

std::optional<AacInfo> ReadAacInfo(const QString &path, const IntakeSettings &settings, QString *error)
{
    ConsoleProcess::Options options;
    options.timeLimit = settings.aacdTimeLimit;
    const ConsoleProcess::Result run = RunEncoder(AacdInfoCommand(settings.aacd, path), options);

    if (run.status != ConsoleProcess::Status::Finished) {
        SetError(error, MsgWith(u"aac_unreadable", {path, run.errorText}));
        return std::nullopt;
    }
    QStringList lines = ConsoleProcess::Lines(run.standardOutput);
    // Standard error counts only from a decoder that succeeded: the error line of one that failed
    // may name a file such as "Live 1.5 secs.m4a" and must not pass for a play time.
    if (run.exitCode == 0)
        lines += ConsoleProcess::Lines(run.standardError);
    std::optional<AacInfo> info = ParseAacInfo(lines);
    if (!info) {
        QString reason = FirstNonBlankLine(run.standardError);
        if (reason.isEmpty())
            reason = Msg(u"aac_no_play_time");
        SetError(error, MsgWith(u"aac_unreadable", {path, reason}));
    }
    return info;
}

NameTags AacRowTags(const AacInfo &info, const QString &path, NameVariant variant)
{
    if (info.artist.isEmpty())
        return TagsFromFileName(path, variant);
    if (info.title.isEmpty())
        return {info.artist, FilePaths::FileNamePart(path)};
    return {info.artist, info.title};
}

bool AddAacTrack(TrackStore &store, TrackTable &table, const QString &path, const IntakeSettings &settings,
                 QString *error)
{
    const std::optional<AacInfo> info = ReadAacInfo(path, settings, error);
    if (!info)
        return false;

    const QFileInfo file(HostPath(path));
    if (!file.exists() || !file.isFile()) {
        SetError(error, MsgWith(u"file_gone", path));
        return false;
    }

    const bool tracklist = &table == &store.TrackListHolder();
    const NameTags tags = AacRowTags(*info, path, tracklist ? NameVariant::Second : NameVariant::First);
    TrackRow row;
    row.artist = tags.artist;
    row.title = tags.title;
    row.album = info->album;
    row.seconds = info->seconds;
    row.size = file.size();
    // Kilobytes of 1024 bytes, whole divisions; a play time under one second gives 0.
    row.bitRate = tracklist && row.seconds > 0 ? (row.size / 1024) * 8 / row.seconds : 0;
    AppendTrackRow(store, table, path, row);
    return true;
}
