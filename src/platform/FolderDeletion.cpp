#include "FolderDeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Adds the given owner permissions when they are missing.
void GrantOwner(const QString &path, QFileDevice::Permissions wanted)
{
    const QFileDevice::Permissions current = QFile::permissions(path);
    if ((current & wanted) != wanted)
        QFile::setPermissions(path, current | wanted);
}

bool IsLink(const QFileInfo &info)
{
    return info.isSymLink() || info.isJunction();
}

// Removes a link itself; a link to a folder may need rmdir on some systems.
bool RemoveLink(const QString &path)
{
    return QFile::remove(path) || QDir().rmdir(path);
}

// Deletes everything in `folder`, then the folder; adds what stays to `left`.
bool DeleteTree(const QString &folder, QStringList &left)
{
    // A folder without write (or read and search) permission keeps its entries.
    GrantOwner(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    bool allGone = true;
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        bool gone;
        if (IsLink(entry)) {
            gone = RemoveLink(path);
        } else if (entry.isDir()) {
            gone = DeleteTree(path, left);
            allGone = allGone && gone;
            continue; // a folder that stays has reported itself
        } else {
            GrantOwner(path, QFileDevice::WriteOwner);
            gone = QFile::remove(path);
        }
        if (!gone) {
            left.append(path);
            allGone = false;
        }
    }
    if (allGone && QDir().rmdir(folder))
        return true;
    left.append(folder);
    return false;
}

} // namespace

QStringList DeleteFolderTree(const QString &folder)
{
    QStringList left;
    if (folder.isEmpty())
        return left;
    const QFileInfo info(folder);
    if (IsLink(info)) {
        // A link that stands for the folder goes; what it points at stays.
        if (!RemoveLink(folder))
            left.append(folder);
        return left;
    }
    if (!info.exists())
        return left;
    if (!info.isDir()) {
        left.append(folder); // not a folder: not ours to delete
        return left;
    }
    DeleteTree(QDir::cleanPath(folder), left);
    return left;
}
