#include "MusicFiles.h"

#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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

    bool skipsFile(const QFileInfo &entry) const
    {
        if (entry.fileName().endsWith(FileCopy::kTemporarySuffix, Qt::CaseInsensitive))
            return true;
        return !driveC.isEmpty() && kWorkFileNames.contains(entry.fileName(), Qt::CaseInsensitive) &&
               QFileInfo(entry.absolutePath()).canonicalFilePath() == driveC;
    }
};

void Collect(const QString &folder, QStringList &list, QSet<QString> &visited, const OwnFiles &own, int depth)
{
    if (depth > kMaxDepth)
        return;
    const QString host = HostPath(folder);
    if (host.isEmpty())
        return;
    const QString canonical = QFileInfo(host).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical) || own.skipsFolder(canonical))
        return;
    visited.insert(canonical);

    const QFileInfoList entries = QDir(host).entryInfoList(kEveryEntry, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (own.skipsFile(entry))
            continue;
        const QString path = JoinProgramPath(folder, entry.fileName());
        if (entry.isDir())
            Collect(path, list, visited, own, depth + 1);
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
    Collect(folder, list, visited, OwnFiles::Find(), 0);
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
