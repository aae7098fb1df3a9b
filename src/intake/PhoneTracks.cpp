/*
 * Indexes the tracklist rows whose files lie on the phone's drive, and tells which of them a file
 * about to be added already is. The constructor takes the columns and the list of phone rows. find
 * builds the by-size and by-tags lookups on first need, and compares cached prints of phone files
 * before reading whole files. When bytes give no match, it falls back to the tag rule. The lookups
 * and the print cache hold places in phoneRows_, which matchOf turns back into rows and ids.
 */
#include "PhoneTracks.h"

#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "trackstore/FastLower.h"

#include <QFile>

#include <cstdlib>

namespace {

// Converted files keep their play time to within a frame or two; whole seconds may round apart.
constexpr qint64 kPlayTimeSlackSeconds = 2;
// SameBytes reads both files in blocks of this many bytes, so memory stays bounded for files of
// any size.
constexpr qint64 kCompareBlock = 64 * 1024;
// The bytes at either end of a file that its print covers: tags and the first and last frames,
// where files of one size but other content differ almost always.
constexpr qint64 kPrintBytes = 4096;

QString Folded(const QString &text)
{
    // Trimmed, then case-folded, so " Abba" and "ABBA" give one text.
    return FastLower(text.trimmed(), [](const QString &value) { return value.toCaseFolded(); });
}

} // namespace

PhoneTracks::PhoneTracks(const TrackTable &tracks, QChar phoneDrive)
{
    using namespace TrackColumn;
    fileNames_ = tracks.column(FileName);
    // With no phone drive only the file names are taken; phoneRows_ stays empty and find answers
    // nothing.
    if (phoneDrive.isNull())
        return;
    sizes_ = tracks.column(Size);
    artists_ = tracks.column(Artist);
    titles_ = tracks.column(Title);
    albums_ = tracks.column(Album);
    times_ = tracks.column(Time);
    for (qsizetype row = 0; row < fileNames_.size(); ++row) {
        if (FilePaths::IsOnDrive(fileNames_.at(row), phoneDrive)) {
            phoneRows_.push_back(int(row));
            ids_.push_back(tracks.rowId(int(row)));
        }
    }
}

QString PhoneTracks::TagKey(const QString &artist, const QString &title, const QString &album)
{
    // Each part with its length in front, so that no text inside a tag can shift the parts.
    QString key;
    for (const QString &part : {Folded(artist), Folded(title), Folded(album)})
        key += QString::number(part.size()) + u':' + part;
    return key;
}

bool PhoneTracks::SameBytes(const QString &path, const QString &otherPath)
{
    QFile one(HostPath(path));
    QFile other(HostPath(otherPath));
    // Files of unequal sizes, or a file that cannot be opened, count as different without any
    // reading.
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) || one.size() != other.size())
        return false;
    for (;;) {
        const QByteArray a = one.read(kCompareBlock);
        const QByteArray b = other.read(kCompareBlock);
        if (a != b)
            return false;
        // Both files have one size, so their blocks turn short together; a 128 KiB file ends on
        // the third read, which returns nothing. A read error also gives a short block, hence the
        // error check.
        if (a.size() < kCompareBlock)
            return !one.error() && !other.error();
    }
}

std::optional<size_t> PhoneTracks::Print(const QString &path)
{
    QFile file(HostPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kPrintBytes);
    const qint64 size = file.size();
    // Only a file larger than both spans together gets its end read, so the spans never overlap. A
    // file of 8192 bytes or less is printed by its first 4096 bytes alone.
    if (size > 2 * kPrintBytes && file.seek(size - kPrintBytes))
        bytes += file.read(kPrintBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return qHashBits(bytes.constData(), size_t(bytes.size()));
}

std::optional<size_t> PhoneTracks::phonePrint(int phoneRow)
{
    const auto known = prints_.constFind(phoneRow);
    if (known != prints_.constEnd())
        return *known;
    const std::optional<size_t> print = Print(fileNames_.at(phoneRows_[size_t(phoneRow)]));
    // An unreadable file's nothing is cached too, so each phone file is opened for its print at
    // most once.
    prints_.insert(phoneRow, print);
    return print;
}

void PhoneTracks::buildSizes()
{
    bySize_.emplace();
    bySize_->reserve(qsizetype(phoneRows_.size()));
    for (size_t i = 0; i < phoneRows_.size(); ++i) {
        bool ok = false;
        // Rows whose Size is no number are left out of the lookup, so the byte rule never matches
        // them.
        const qint64 size = sizes_.at(phoneRows_[i]).trimmed().toLongLong(&ok);
        if (ok)
            (*bySize_)[size].append(int(i));
    }
}

void PhoneTracks::buildTags()
{
    byTags_.emplace();
    byTags_->reserve(qsizetype(phoneRows_.size()));
    for (size_t i = 0; i < phoneRows_.size(); ++i) {
        const int row = phoneRows_[i];
        (*byTags_)[TagKey(artists_.at(row), titles_.at(row), albums_.at(row))].append(int(i));
    }
}

PhoneTracks::Match PhoneTracks::matchOf(size_t phoneRow) const
{
    const int row = phoneRows_[phoneRow];
    Match match;
    match.id = ids_[phoneRow];
    match.row = row;
    match.fileName = fileNames_.at(row);
    // A Size that is no number gives 0 here.
    match.size = sizes_.at(row).trimmed().toLongLong();
    return match;
}

std::optional<PhoneTracks::Match> PhoneTracks::find(const QString &path, const TrackRow &row, bool copiedAsIs)
{
    if (phoneRows_.empty())
        return std::nullopt;
    if (copiedAsIs) {
        if (!bySize_)
            buildSizes();
        std::optional<std::optional<size_t>> print; // taken at the first phone file of its size
        for (const int i : bySize_->value(row.size)) {
            if (!print)
                print.emplace(Print(path));
            // A file that cannot be read cannot match by bytes; the search goes on to the tag
            // rule.
            if (!*print)
                break;
            // A phone file whose print is nothing never equals a taken print. Equal prints still
            // count only once the whole files agree.
            if (phonePrint(i) == **print && SameBytes(path, fileNames_.at(phoneRows_[size_t(i)])))
                return matchOf(size_t(i));
        }
    }
    // Only a file whose three values all came from its tags is compared this way, so names guessed
    // from file names never match.
    if (row.fromTags) {
        if (!byTags_)
            buildTags();
        for (const int i : byTags_->value(TagKey(row.artist, row.title, row.album))) {
            bool ok = false;
            const qint64 seconds = TimeToSeconds(times_.at(phoneRows_[size_t(i)]), &ok);
            // This allows 2 s either way: 215 against 217 matches, 214 against 217 does not.
            if (ok && std::llabs(seconds - row.seconds) <= kPlayTimeSlackSeconds)
                return matchOf(size_t(i));
        }
    }
    return std::nullopt;
}
