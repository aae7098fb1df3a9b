#include "MusicFiles.h"

#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Folder links can form cycles; each real folder is searched once, and never deeper than this.
constexpr int kMaxDepth = 64;

// The converter's work files in the folder of drive C ("C:\temp.mp3" and its companions).
const QStringList kWorkFileNames = {QStringLiteral("temp.wav"), QStringLiteral("temp.mp3"), QStringLiteral("temp.m4a")};

// Brindle's own files, which a folder search never takes for music: a half-written temp.mp3 of
// a running conversion would otherwise become a track.
struct OwnFiles
{
    QString workFolder; // canonical; the program's own work folder, skipped whole
    QString driveC;     // canonical folder of drive C, whose work files are skipped

    static OwnFiles Find()
    {
        OwnFiles own;
        const QString driveC = HostPath(QStringLiteral("C:\\"));
        own.driveC = driveC.isEmpty() ? QString() : QFileInfo(driveC).canonicalFilePath();
#ifndef Q_OS_WIN
        // Drive C is the program's work folder unless the drive table names another folder for
        // it; a folder the user named may hold music of its own and keeps it.
        if (!DriveTable::Instance().drive(u'C'))
            own.workFolder = own.driveC;
#endif
        return own;
    }

    bool skipsFolder(const QString &canonical) const
    {
        return !workFolder.isEmpty() && canonical == workFolder;
    }

    // `name` an entry of the host folder `hostFolder`.
    bool skipsFile(const QString &name, const QString &hostFolder) const
    {
        if (name.endsWith(FileCopy::kTemporarySuffix, Qt::CaseInsensitive))
            return true;
        return !driveC.isEmpty() && kWorkFileNames.contains(name, Qt::CaseInsensitive) &&
               QFileInfo(hostFolder).canonicalFilePath() == driveC;
    }
};

struct Entry
{
    QString name;
    bool isDir = false; // a folder, or a link to one
};

// The entries of the host folder `host` in listing order, hidden ones included. Where the
// listing tells an entry's kind, no status call is made for it.
std::vector<Entry> ListFolder(const QString &host)
{
    std::vector<Entry> entries;
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(host).constData());
    if (!dir)
        return entries;
    const QString prefix = host.endsWith(u'/') ? host : host + u'/';
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        Entry found{QFile::decodeName(name)};
        if (entry->d_type == DT_DIR)
            found.isDir = true;
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            found.isDir = QFileInfo(prefix + found.name).isDir();
        entries.push_back(std::move(found));
    }
    ::closedir(dir);
#else
    const QFileInfoList infos = QDir(host).entryInfoList(kEveryEntry, QDir::Unsorted);
    entries.reserve(size_t(infos.size()));
    for (const QFileInfo &info : infos)
        entries.push_back({info.fileName(), info.isDir()});
#endif
    return entries;
}

// The extension of a file name with its dot, or nothing.
QStringView ExtensionView(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot);
}

// Whether `search` lets the search go into the sub-folder `name` of the host folder `host`.
bool Follows(const FolderSearch &search, const QString &host, const QString &name)
{
    if (!search.followsLinkTo)
        return true;
    const QFileInfo info(host + u'/' + name);
    return !info.isSymLink() || search.followsLinkTo(info.canonicalFilePath());
}

void Collect(const QString &folder, QStringList &list, FolderSearch &search, const OwnFiles &own, int depth)
{
    QSet<QString> &visited = search.visited;
    if (depth > kMaxDepth)
        return;
    const QString host = HostPath(folder);
    if (host.isEmpty())
        return;
    const QString canonical = QFileInfo(host).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical) || own.skipsFolder(canonical))
        return;
    visited.insert(canonical);

    for (const Entry &entry : ListFolder(host)) {
        if (own.skipsFile(entry.name, host))
            continue;
        if (entry.isDir) {
            if (Follows(search, host, entry.name))
                Collect(JoinProgramPath(folder, entry.name), list, search, own, depth + 1);
            continue;
        }
        const QStringView ext = ExtensionView(entry.name);
        if (ext.compare(u".mp3", Qt::CaseInsensitive) == 0 || ext.compare(u".m4a", Qt::CaseInsensitive) == 0)
            list.append(JoinProgramPath(folder, entry.name));
    }
}

} // namespace

MusicKind MusicKindOf(const QString &path)
{
    const QString ext = FilePaths::LowerExtension(path);
    if (ext == QLatin1String(".mp3"))
        return MusicKind::Mp3;
    if (ext == QLatin1String(".m4a") || ext == QLatin1String(".mp4"))
        return MusicKind::Aac;
    return MusicKind::Other;
}

QString JoinProgramPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || FilePaths::IsSeparator(folder.back()))
        return folder + name;
    return folder + (FilePaths::IsDrivePath(folder) ? u'\\' : u'/') + name;
}

void CollectMusicFiles(const QString &folder, QStringList &list)
{
    FolderSearch search;
    CollectMusicFiles(folder, list, search);
}

void CollectMusicFiles(const QString &folder, QStringList &list, FolderSearch &search)
{
    Collect(folder, list, search, OwnFiles::Find(), 0);
}

bool ListFilesByExtension(const QString &path, const QString &ext, QStringList &list)
{
    list.clear();
    const QString host = HostPath(FilePaths::FolderPart(path));
    if (host.isEmpty() && !FilePaths::FolderPart(path).isEmpty())
        return false;
    QDir dir(host.isEmpty() ? QStringLiteral(".") : host);
    dir.setNameFilters({QStringLiteral("*.") + ext});
    dir.setFilter(kEveryEntry);
    dir.setSorting(QDir::Unsorted);
    list = dir.entryList();
    return !list.isEmpty();
}
