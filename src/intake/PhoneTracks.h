#pragma once

#include "TrackRow.h"
#include "trackstore/TrackTable.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The tracklist rows whose files are on the phone's card, and the rule that tells whether a file
// being added is one of them already. A file is the same track as a phone row when
//  - it would go onto the card as it is (not converted), and the row's file has its size and its
//    bytes (the rows are looked up by the Size column; for those, a print of each file's first
//    and last bytes is compared first, each phone file's taken once, then the whole files); or
//  - its artist, title and album all come from its tags, equal the row's without regard to
//    letter case and surrounding blanks, and the play times differ by at most 2 s, which is what
//    recognises a file that was converted on its way to the phone.
// A file found on the phone is not added again: its add puts the phone's row into the playlist it
// targets. Files added twice from the computer are not compared with each other here.
//
// Made on the user-interface thread from the tracklist (its columns are shared, not copied);
// afterwards one thread at a time may use it (an add's worker). Its lookups are built at the
// first question that needs them, on the thread that asks.
class PhoneTracks
{
public:
    // A phone row that a file being added is, as the tracklist held it when this was made.
    struct Match
    {
        TrackTable::RowId id = 0;
        int row = -1;     // its place then; a run beside the add (an update) may move it
        QString fileName; // its file on the card (drive form)
        qint64 size = 0;  // its Size
    };

    PhoneTracks(const TrackTable &tracks, QChar phoneDrive);

    // The phone row that the file `path`, read as `row`, already is; nothing when none is.
    // `copiedAsIs`: the file would go onto the card unconverted, so its bytes can be compared.
    std::optional<Match> find(const QString &path, const TrackRow &row, bool copiedAsIs);

    // The rule's key of three tags: equal keys mean equal tags with letter case and blanks at
    // either end not counted.
    static QString TagKey(const QString &artist, const QString &title, const QString &album);
    // Whether the files at two program paths hold the same bytes (both must be readable).
    static bool SameBytes(const QString &path, const QString &otherPath);

private:
    void buildSizes();
    void buildTags();
    Match matchOf(size_t phoneRow) const;

    QStringList fileNames_;
    QStringList sizes_;
    QStringList artists_;
    QStringList titles_;
    QStringList albums_;
    QStringList times_;
    std::vector<int> phoneRows_;         // the rows on the phone, ascending
    std::vector<TrackTable::RowId> ids_; // their identities, in the same order
    // The print of a file's first and last bytes; nothing when it cannot be read.
    static std::optional<size_t> Print(const QString &path);
    std::optional<size_t> phonePrint(int phoneRow);

    // Places in phoneRows_ by Size and by TagKey, in row order.
    std::optional<QHash<qint64, QList<int>>> bySize_;
    std::optional<QHash<QString, QList<int>>> byTags_;
    // The prints of the phone files taken so far, by place in phoneRows_.
    QHash<int, std::optional<size_t>> prints_;
};
