#include "platform/AtomicFile.h"

#include "i18n/MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString kNewSuffix = QStringLiteral(".brindle-new");
const QString kSetSuffix = QStringLiteral(".brindle-set");

QString CannotWrite(const QString &path, const QString &why)
{
    return MsgWith(u"cannot_write", {path, why});
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Writes `bytes` to `path` in place and flushes it; on failure the partial file is removed.
bool WriteFlushed(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !AtomicFile::Flush(file)) {
        const int lastError = errno;
        const QString why = file.errorString();
        file.close();
        QFile::remove(path);
        const QString full = FullDrive::Reason(path, bytes.size(), lastError, FullDrive::Medium::Disk);
        SetError(error, full.isEmpty() ? CannotWrite(path, why) : full);
        return false;
    }
    return true;
}

} // namespace

// QSaveFile flushes the file to the disk before it renames it; the rename itself is made
// durable by flushing the folder, so that a power cut right after a write finds the new file.
void AtomicFile::SyncFolderOf(const QString &path)
{
#ifdef Q_OS_UNIX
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

bool AtomicFile::Flush(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    // The card may be pulled right after: the bytes must be on it before the name is.
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

bool AtomicFile::Replace(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#elif defined(Q_OS_WIN)
    return ::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                         reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
#endif
}

bool AtomicFile::Write(const QString &path, const QByteArray &bytes, QString *error, FullDrive::Medium medium)
{
    QSaveFile file(path);
    // Rename over the old file; never fall back to writing it in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, CannotWrite(path, file.errorString()));
        return false;
    }
    // The temporary file is gone before the free space is measured.
    auto failed = [&](int lastError, const QString &why) {
        const QString full = FullDrive::Reason(path, bytes.size(), lastError, medium);
        SetError(error, full.isEmpty() ? CannotWrite(path, why) : full);
        return false;
    };
    if (file.write(bytes) != bytes.size()) {
        const int lastError = errno;
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return failed(lastError, why);
    }
    if (!file.commit()) {
        const int lastError = errno;
        return failed(lastError, file.errorString());
    }
    SyncFolderOf(path);
    return true;
}

bool AtomicFile::WriteAll(const QList<QPair<QString, QByteArray>> &files, QString *error)
{
    if (files.isEmpty())
        return true;
    QStringList paths;
    for (const auto &file : files)
        paths << file.first;
    // The list of an earlier write that was killed must not vouch for the files written now.
    if (!CompleteWriteAll(paths, error))
        return false;
    // Renames after the list can no longer fail half way for a reason seen now.
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            SetError(error, CannotWrite(path, Msg(u"folder_has_the_name")));
            return false;
        }
    }
    paths.clear();
    for (const auto &[path, bytes] : files) {
        if (!WriteFlushed(path + kNewSuffix, bytes, error)) {
            for (const QString &written : paths)
                QFile::remove(written + kNewSuffix);
            return false;
        }
        paths << path;
    }
    for (const QString &path : paths)
        SyncFolderOf(path);

    // From here on the set is complete on the disk: the list says so to a later CompleteWriteAll.
    const QString set = paths.first() + kSetSuffix;
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    if (!Write(set, (names.join(u'\n') + u'\n').toUtf8(), error)) {
        for (const QString &path : paths)
            QFile::remove(path + kNewSuffix);
        return false;
    }
    return CompleteWriteAll(paths, error);
}

bool AtomicFile::CompleteWriteAll(const QStringList &paths, QString *error)
{
    if (paths.isEmpty())
        return true;
    const QString set = paths.first() + kSetSuffix;
    if (!QFileInfo::exists(set)) {
        // A write that stopped before its set was complete: its new files are dropped.
        for (const QString &path : paths) {
            if (QFileInfo::exists(path + kNewSuffix))
                QFile::remove(path + kNewSuffix);
        }
        return true;
    }
    for (const QString &path : paths) {
        const QString fresh = path + kNewSuffix;
        if (QFileInfo::exists(fresh) && !Replace(fresh, path)) {
            SetError(error, CannotWrite(path, Msg(u"new_file_not_placed")));
            return false;
        }
    }
    for (const QString &path : paths)
        SyncFolderOf(path);
    // Only now may the list go: without it, the renamed files would count as done.
    QFile::remove(set);
    SyncFolderOf(set);
    return true;
}
