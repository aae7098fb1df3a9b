#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Finding music files in folders. Folders are program paths: in drive form (E:\Music) the paths
// found use backslashes, as every card path does; host folders (/home/ann/Music) use "/".

// The row builder a file goes to, by its extension (letter case ignored): Convertible for the
// formats the phone does not play, which are converted on their way to it (.flac, .ogg, .oga,
// .opus, .wav, .aif, .aiff, .wma). The file's content decides how it is read in the end.
enum class MusicKind { Mp3, Aac, Other, Convertible };
MusicKind MusicKindOf(const QString &path);

// An entry that a folder search came upon and could not take, and why.
struct PassedOver
{
    QString path; // program path; bytes of a name that are not UTF-8 are escaped (caf\xE9.mp3)
    QString why;  // a text for the user that names the entry and what to do
};

// Appends to `list` (without emptying it) the paths of every ".mp3" and ".m4a" file in `folder`
// (with `otherFormats`, also of every file that MusicKindOf calls Convertible) and all its sub-folders, however deep,
// in the order the directory listings give them, depth first: a sub-folder's files come at the sub-folder's place.
// Hidden entries are included; a folder reached twice through links is searched once. Only regular files (and links to
// them) are collected. Brindle's own files are never collected: its work folder (the folder of drive C on systems
// without drive letters, unless the drive table names one for C), the converter's work files in the folder of drive C,
// and temporary files and folders ending in ".brindle-part". What the search could not take goes to `passedOver` when
// given, in the order met: music files and folders whose names are not UTF-8 (a path cannot hold them), music files
// that are named pipes, sockets or devices, and folders that cannot be listed (which contribute nothing).
void CollectMusicFiles(const QString &folder, QStringList &list, QList<PassedOver> *passedOver = nullptr,
                       bool otherFormats = false);

// Why the file at `path`, named for an add (picked, dropped or given on a command line), is not
// to be read: its name is in another encoding (the text of the path stands for bytes that are
// not UTF-8, each shown as U+FFFD), or it is no regular file (a named pipe, socket, device or
// folder), which could block the reader for ever. Empty when it may be read, and when it is
// simply missing: the reader names that. Any thread.
QString WhyNotReadable(const QString &path);

// When no file has the name `path` but the text stands for a name in another encoding (it holds
// U+FFFD where the bytes were not UTF-8) and such a file or folder is there: `path` with that
// entry's name, its bytes escaped (caf\xE9.mp3). Empty otherwise.
QString ForeignNamePath(const QString &path);

// A name in bytes as text: valid UTF-8 as its characters, every other byte as \xHH (upper case).
QString EscapedName(QByteArrayView name);

// What several searches share so that each real folder is searched once among them: the
// folders searched so far, and where a folder link may lead.
struct FolderSearch
{
    QSet<QString> visited; // canonical host paths
    // Whether a folder link is followed to the folder with this canonical host path; every link
    // is followed when it is not set.
    std::function<bool(const QString &canonical)> followsLinkTo;
    // Also collect the formats the phone does not play; the phone's own card is searched
    // without them.
    bool otherFormats = false;
};
// CollectMusicFiles as one of several searches sharing `search`.
void CollectMusicFiles(const QString &folder, QStringList &list, FolderSearch &search,
                       QList<PassedOver> *passedOver = nullptr);

// Empties `list` and fills it with the names (without folder) of the entries, files and folders,
// hidden ones included, of the folder that holds `path` whose names match "*." + ext (letter case
// ignored), in listing order. True when at least one entry matched.
bool ListFilesByExtension(const QString &path, const QString &ext, QStringList &list);

// `folder` and `name` joined with one separator: a backslash for drive paths, "/" otherwise.
QString JoinProgramPath(const QString &folder, const QString &name);
