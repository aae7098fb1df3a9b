#include "FileCopy.h"

#include "AtomicFile.h"

#include "i18n/MessageTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <atomic>
#include <cerrno>
#include <memory>

namespace FileCopy {

namespace {

std::atomic<quint32> temporaryCounter{0};

using AtomicFile::Flush;
using AtomicFile::Replace;

} // namespace

QString TemporaryPathFor(const QString &target)
{
    // The name does not hold the target's, so that a target may use the whole length a name may
    // have, and the temporary name is one every file system takes.
    const QFileInfo info(target);
    const quint32 n = ++temporaryCounter;
    return info.dir().filePath(QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) +
                               QLatin1Char('-') + QString::number(n) + kTemporarySuffix);
}

namespace {

void DropTemporary(QFile &out)
{
    out.close();
    QFile::remove(out.fileName());
}

// The partial file goes first, so that the bytes left are those the card really has.
WorkerOutcome WriteFailed(QFile &out, const QString &target, qint64 size, int lastError, FullDrive::Medium medium)
{
    const QString error = out.errorString();
    DropTemporary(out);
    const QString full = FullDrive::Reason(target, size, lastError, medium);
    return WorkerOutcome::Failed(full.isEmpty() ? MsgWith(u"cannot_write", {target, error}) : full);
}

// Copies the `size` bytes of `in` into `out`, the temporary file of `target`, block by block,
// with the percentage copied going to `show`. Done when every byte is written (not yet
// flushed); otherwise the temporary file is gone.
WorkerOutcome CopyBlocks(QFile &in, QFile &out, qint64 size, const QString &target, const Options &options,
                         const std::function<void(int)> &show)
{
    const std::unique_ptr<char[]> buffer(new char[kBlockSize]);
    qint64 copied = 0;
    for (;;) {
        if (options.cancel && options.cancel->load()) {
            DropTemporary(out);
            return WorkerOutcome::Aborted();
        }
        const qint64 read = in.read(buffer.get(), kBlockSize);
        if (read < 0) {
            const QString why = MsgWith(u"cannot_read", {in.fileName(), in.errorString()});
            DropTemporary(out);
            return WorkerOutcome::Failed(why);
        }
        if (read == 0)
            return WorkerOutcome::Done();
        if (out.write(buffer.get(), read) != read)
            return WriteFailed(out, target, size, errno, options.medium);
        copied += read;
        if (size > 0)
            show(int((copied * 100 + size / 2) / size));
    }
}

// Closes the flushed temporary file with the source's modification time and the attributes a
// copy on the card gets, then runs `check` on it; the temporary file is gone when that fails.
WorkerOutcome FinishTemporary(QFile &out, const QDateTime &modified, const Options &options)
{
    const QString temporary = out.fileName();
    out.setFileTime(modified, QFileDevice::FileModificationTime);
    out.close();
    // The copy on the card is made readable and writable; the source keeps its own attributes.
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (options.check) {
        const QString why = options.check(temporary);
        if (!why.isEmpty()) {
            QFile::remove(temporary);
            return WorkerOutcome::Failed(why);
        }
    }
    return WorkerOutcome::Done();
}

// The complete temporary file takes the target's name; it is gone when it cannot.
WorkerOutcome PlaceTemporary(const QString &temporary, const QString &target, bool replaceTarget)
{
    // QFile::rename never replaces an existing file.
    const bool placed = replaceTarget ? Replace(temporary, target) : QFile::rename(temporary, target);
    if (!placed) {
        QFile::remove(temporary);
        if (!replaceTarget && QFileInfo::exists(target))
            return WorkerOutcome::Failed(MsgWith(u"file_already_exists", target));
        return WorkerOutcome::Failed(MsgWith(u"file_not_placed", target));
    }
    // The file's name must reach the card as surely as its bytes did.
    AtomicFile::SyncFolderOf(target);
    return WorkerOutcome::Done();
}

} // namespace

WorkerOutcome Copy(const QString &source, const QString &target, const Options &options)
{
    if (source == target)
        return WorkerOutcome::Failed(MsgWith(u"copy_own_target", source));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return WorkerOutcome::Failed(MsgWith(u"cannot_read", {source, in.errorString()}));
    const qint64 size = in.size();
    const QDateTime modified = QFileInfo(source).lastModified();

    const QString temporary = TemporaryPathFor(target);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return WorkerOutcome::Failed(MsgWith(u"cannot_write", {target, out.errorString()}));

    int shown = -1;
    auto show = [&](int percent) {
        if (percent != shown && options.progress) {
            shown = percent;
            options.progress(percent);
        }
    };
    show(size == 0 ? 100 : 0);
    WorkerOutcome outcome = CopyBlocks(in, out, size, target, options, show);
    if (!outcome.done())
        return outcome;
    if (!Flush(out))
        return WriteFailed(out, target, size, errno, options.medium);
    outcome = FinishTemporary(out, modified, options);
    if (outcome.done())
        outcome = PlaceTemporary(temporary, target, options.replaceTarget);
    if (outcome.done())
        show(100);
    return outcome;
}

bool SameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat first;
    struct stat second;
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

int RemoveLeftovers(const QString &folder)
{
    QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QLatin1Char('*') + kTemporarySuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (dir.remove(name))
            ++removed;
    }
    return removed;
}

} // namespace FileCopy
