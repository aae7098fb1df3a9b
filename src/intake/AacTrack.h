#pragma once

#include "IntakeSettings.h"
#include "TagsFromFileName.h"
#include "TrackRow.h"

#include <QString>
#include <QStringList>

#include <optional>

class TrackStore;
class TrackTable;

// What the AAC decoder's information run reports about a file.
struct AacInfo
{
    QString artist;
    QString title;
    QString album;
    qint64 seconds = 0;
};

// Reads the decoder's information lines: the play time from the first line holding "secs" (the
// digits before its decimal point), and the values of the first lines that begin with "artist:",
// "title:" and "album:", trimmed. Nothing when no line holds "secs" or the time is too large.
std::optional<AacInfo> ParseAacInfo(QStringList lines);

// Why an AAC file was not read.
struct AacReadFailure
{
    QString text;                 // for the user; names the file once
    QString reason;               // the same without the file: what the decoder or the system said
    bool decoderUnusable = false; // the decoder could not be started at all: every file fails alike
};

// Runs the AACD information run for `path` (a program path) and reads its output (standard output
// first, then standard error when the decoder exited with code 0). On failure (the decoder missing,
// stopped at the time limit, or no play time reported) returns nothing and sets `error` to a text
// for the user. Blocks the calling thread until the decoder ends; any thread may call it.
std::optional<AacInfo> ReadAacInfo(const QString &path, const IntakeSettings &settings, AacReadFailure *failure);
std::optional<AacInfo> ReadAacInfo(const QString &path, const IntakeSettings &settings, QString *error);

// The reason in a decoder's error line, without the decoder's name in front and without the file
// it names, ended as a sentence: "brindle-aacd: cannot read /a/x.m4a: /a/x.m4a: Invalid data" gives
// "Invalid data.".
// `paths` are the forms of the file's path the decoder may have printed.
QString DecoderReason(const QString &line, const QString &decoder, const QStringList &paths);

// The artist and title of a new AAC row: the decoder's when it reports an artist (a missing
// title then becomes the file name with its extension), the file name's otherwise.
NameTags AacRowTags(const AacInfo &info, const QString &path, NameVariant variant);

// The row of the AAC file `path` for the tracklist (`tracklist`) or the media library; nothing,
// with `failure` set, when the file cannot be read. Any thread may call it.
std::optional<TrackRow> ReadAacRow(const QString &path, const IntakeSettings &settings, bool tracklist,
                                   AacReadFailure *failure);

// Appends one row for the AAC file `path` to `table` (the tracklist or the media library of
// `store`). False, with nothing appended and `error` set, when the file cannot be read.
bool AddAacTrack(TrackStore &store, TrackTable &table, const QString &path, const IntakeSettings &settings,
                 QString *error);
bool AddAacTrack(TrackStore &store, TrackTable &table, const QString &path, const IntakeSettings &settings,
                 AacReadFailure *failure);
