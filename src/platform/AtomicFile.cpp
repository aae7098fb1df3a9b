#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// QSaveFile flushes the file to the disk before it renames it; the rename itself is made
// durable by flushing the folder, so that a power cut right after a write finds the new file.
void SyncFolderOf(const QString &path)
{
#ifndef Q_OS_WIN
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

} // namespace

bool AtomicFile::Write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Rename over the old file; never fall back to writing it in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool AtomicFile::WriteAll(const QList<QPair<QString, QByteArray>> &files, QString *error)
{
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const auto &[path, bytes] : files) {
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(false);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("Cannot write %1: %2").arg(path, file->errorString());
            // The QSaveFile destructors drop every temporary file written so far.
            return false;
        }
        pending.push_back(std::move(file));
    }
    for (auto &file : pending) {
        if (!file->commit()) {
            if (error)
                *error = QStringLiteral("Cannot write %1: %2").arg(file->fileName(), file->errorString());
            return false;
        }
        SyncFolderOf(file->fileName());
    }
    return true;
}
