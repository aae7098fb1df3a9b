#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DriveTable;

// The demo card: a folder that looks like the memory card of a phone, so that Brindle can be
// tried without one. It holds the card's folders, short tunes encoded with the real lame and
// brindle-aacp and tagged with TagLib (Latin, Cyrillic and CJK tags, one VBR file, one file
// without tags, one M4A file), an iTunesDB written by the program's own builder with two
// playlists besides All Music, a Play Counts file, and two music files the database does not
// list. Beside the card lies a folder of music to add from the computer, some of it above the
// default MaxBitrate of 128 kbit/s.
//
//   <folder>/Card/iTunes/iTunes_Control/iTunes/iTunesDB, Play Counts
//   <folder>/Card/mobile/audio/...      the music the database lists, and one file it does not
//   <folder>/Card/...                   one more file it does not list, in the card's root
//   <folder>/Music to add/...           music on the computer
//
// Making it takes a few seconds and blocks the calling thread; any thread may call Make.
namespace DemoCard {

// The encoder and decoder programs: host paths or bare names looked up through PATH.
struct Programs
{
    QString lame;
    QString aacp;
    QString aacd;
};

// What Make made, as the database and the Play Counts file hold it.
struct Made
{
    QString error; // empty on success; a text for the user
    QString cardFolder;
    QString computerFolder;
    int listedTracks = 0;         // rows of the database
    QStringList playlistNames;    // All Music first
    QList<QStringList> playlists; // row numbers of each playlist, counted from 0
    QList<quint32> playCounts;    // one per row
    QStringList unlistedFiles;    // host paths of the card's files the database does not list

    bool ok() const { return error.isEmpty(); }
};

// Called after each file with how many of the files are made.
using Progress = std::function<void(int done, int total)>;

// Makes the demo in `folder` (an absolute host folder). Everything is made in a new folder
// beside it first; only a complete demo replaces the earlier one, whole, so a failure leaves
// the earlier demo as it was. A folder that exists but was not made as a demo (it lacks the
// demo's mark) is never replaced.
Made Make(const QString &folder, const Programs &programs, const Progress &progress = {});

// The card folder of the demo in `folder`.
QString CardFolder(const QString &folder);

// The drive letter for the card: the one that names `cardFolder` already, else the highest
// free letter from Z down to D; null when every letter is taken.
QChar Letter(const DriveTable &table, const QString &cardFolder);

} // namespace DemoCard
