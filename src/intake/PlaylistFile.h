#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Playlist files as desktop players keep them: ".m3u" and ".m3u8" (one entry a line, "#EXTM3U",
// "#EXTINF:<seconds>,<title>" before an entry, "#PLAYLIST:<name>") and ".pls" (an INI-like
// "[playlist]" with File1=, Title1=, Length1=, ..., NumberOfEntries=). Reads the bytes of such a
// file into its entries and writes ".m3u8". No window and no tracklist: any thread.
//
// Text: a UTF-8 or UTF-16 (either order) byte order mark decides the encoding; without one the
// bytes are UTF-8 when they are valid UTF-8 and Latin-1 otherwise. Lines end with LF, CRLF or CR.
//
// Entries: a drive path (E:\Music\a.mp3) stays a drive path with backslashes; a "file://" URL is
// its local file; any other "scheme://" entry is a URL, collected apart; every other entry is a
// host path, absolute, or relative to the list file's folder; "\" and "/" both separate folders.
namespace PlaylistFile {

// One entry of a list, in the list's order.
struct Entry
{
    QString path;        // program path: a drive path, or a host path with "/"
    qint64 seconds = -1; // the play time the list gives (#EXTINF, LengthN); -1 when it gives none
    QString title;       // the text the list shows for it (#EXTINF, TitleN); not used over tags
};

// What a list holds.
struct Contents
{
    QString name;         // #PLAYLIST: when given, else the list file's name without extension
    QList<Entry> entries; // entries to add, in the list's order
    QStringList urls;     // entries that are URLs of other schemes (http://, ...), as written
    QStringList missing;  // entries whose file is not there (program paths)
    QString error;        // a text for the user when the file could not be read as a list
};

// Whether `path` names a playlist file by its extension (.m3u, .m3u8, .pls; letter case ignored).
bool IsPlaylistPath(const QString &path);

// The file dialog's filter of playlist files, for "Add file(s)..." beside the music files.
QString FileFilter();

// The text of a list file's bytes, by its byte order mark or, without one, UTF-8 when the bytes
// are valid UTF-8 and Latin-1 otherwise.
QString DecodeText(const QByteArray &bytes);

// Reads the bytes of the list file at the host path `listPath` (which gives the folder relative
// entries start from, the kind of list by its extension and the default name). With `exists`,
// entries whose file it does not find go to `missing`; without it every entry is kept.
Contents Parse(const QByteArray &bytes, const QString &listPath,
               const std::function<bool(const QString &programPath)> &exists = {});

// Reads the list file at the host path `listPath`, checking that each entry's file is there
// (through the drive table for drive paths). `error` tells a file that cannot be read, is too
// large or holds binary data.
Contents Read(const QString &listPath);

// The bytes of a ".m3u8" file: UTF-8 without a byte order mark, "#EXTM3U", "#PLAYLIST:<name>",
// then for each entry "#EXTINF:<seconds>,<title>" and its path as given, one line each.
QByteArray M3u8(const QString &name, const QList<Entry> &entries);

// How a list in the host folder `listFolder` names the file at the host path `hostPath`:
// relative to the folder when both lie on the same volume (drive), absolute otherwise; with the
// system's separators. `volumes`, when given, keeps the volume of each folder asked about, so
// that a long list asks the system once per folder.
QString PathInList(const QString &hostPath, const QString &listFolder, QHash<QString, QString> *volumes = nullptr);

// The lines a warning names a list of files with: the first few of `lines`, then one line that
// says how many more there are (a list of thousands would not fit on the screen).
QStringList FirstLines(const QStringList &lines);

} // namespace PlaylistFile
