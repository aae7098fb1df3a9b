#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Finding music files in folders. Folders are program paths: in drive form (E:\Music) the paths
// found use backslashes, as every card path does; host folders (/home/ann/Music) use "/".

// The row builder a file goes to, by its extension (letter case ignored).
enum class MusicKind { Mp3, Aac, Other };
MusicKind MusicKindOf(const QString &path);

// Appends to `list` (without emptying it) the paths of every ".mp3" and ".m4a" file in `folder`
// and all its sub-folders, in the order the directory listings give them, depth first: a
// sub-folder's files come at the sub-folder's place. Hidden entries are included; a folder that
// cannot be listed contributes nothing; a folder reached twice through links is searched once.
// Brindle's own files are never collected: its work folder (the folder of drive C on systems
// without drive letters, unless the drive table names one for C), the converter's work files in
// the folder of drive C, and temporary files and folders ending in ".brindle-part".
void CollectMusicFiles(const QString &folder, QStringList &list);

// What several searches share so that each real folder is searched once among them: the
// folders searched so far, and where a folder link may lead.
struct FolderSearch
{
    QSet<QString> visited; // canonical host paths
    // Whether a folder link is followed to the folder with this canonical host path; every link
    // is followed when it is not set.
    std::function<bool(const QString &canonical)> followsLinkTo;
};
// CollectMusicFiles as one of several searches sharing `search`.
void CollectMusicFiles(const QString &folder, QStringList &list, FolderSearch &search);

// Empties `list` and fills it with the names (without folder) of the entries, files and folders,
// hidden ones included, of the folder that holds `path` whose names match "*." + ext (letter case
// ignored), in listing order. True when at least one entry matched.
bool ListFilesByExtension(const QString &path, const QString &ext, QStringList &list);

// `folder` and `name` joined with one separator: a backslash for drive paths, "/" otherwise.
QString JoinProgramPath(const QString &folder, const QString &name);
