#include "MusicFiles.h"

#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Folder links can form cycles; each real folder is searched once, and never deeper than this.
constexpr int kMaxDepth = 64;

void Collect(const QString &folder, QStringList &list, QSet<QString> &visited, int depth)
{
    if (depth > kMaxDepth)
        return;
    const QString host = HostPath(folder);
    if (host.isEmpty())
        return;
    const QString canonical = QFileInfo(host).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QFileInfoList entries = QDir(host).entryInfoList(kEveryEntry, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString path = JoinProgramPath(folder, entry.fileName());
        if (entry.isDir())
            Collect(path, list, visited, depth + 1);
        else if (const QString ext = FilePaths::LowerExtension(entry.fileName());
                 ext == QLatin1String(".mp3") || ext == QLatin1String(".m4a"))
            list.append(path);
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
    QSet<QString> visited;
    Collect(folder, list, visited, 0);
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
