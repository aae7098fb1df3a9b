#include "FileCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <unistd.h>
#endif

#include <atomic>
#include <memory>

namespace FileCopy {

namespace {

std::atomic<quint32> temporaryCounter{0};

bool Flush(QFile &file)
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

// Puts the complete temporary file in the target's place, replacing a file of that name.
bool Replace(const QString &temporary, const QString &target)
{
#ifdef Q_OS_UNIX
    return ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
#else
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::rename(temporary, target);
#endif
}

} // namespace

QString TemporaryPathFor(const QString &target)
{
    const QFileInfo info(target);
    const quint32 n = ++temporaryCounter;
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
                               QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + QString::number(n) +
                               kTemporarySuffix);
}

WorkerOutcome Copy(const QString &source, const QString &target, const Options &options)
{
    if (source == target)
        return WorkerOutcome::Failed(QStringLiteral("Copy error: %1 is its own target.").arg(source));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return WorkerOutcome::Failed(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    const qint64 size = in.size();
    const QDateTime modified = QFileInfo(source).lastModified();

    const QString temporary = TemporaryPathFor(target);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return WorkerOutcome::Failed(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    auto dropTemporary = [&] {
        out.close();
        QFile::remove(temporary);
    };

    const std::unique_ptr<char[]> buffer(new char[kBlockSize]);
    qint64 copied = 0;
    int shown = -1;
    auto show = [&](int percent) {
        if (percent != shown && options.progress) {
            shown = percent;
            options.progress(percent);
        }
    };
    show(size == 0 ? 100 : 0);
    for (;;) {
        if (options.cancel && options.cancel->load()) {
            dropTemporary();
            return WorkerOutcome::Aborted();
        }
        const qint64 read = in.read(buffer.get(), kBlockSize);
        if (read < 0) {
            const QString why = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
            dropTemporary();
            return WorkerOutcome::Failed(why);
        }
        if (read == 0)
            break;
        if (out.write(buffer.get(), read) != read) {
            const QString why = QStringLiteral("Cannot write %1: %2").arg(target, out.errorString());
            dropTemporary();
            return WorkerOutcome::Failed(why);
        }
        copied += read;
        if (size > 0)
            show(int((copied * 100 + size / 2) / size));
    }

    if (!Flush(out)) {
        const QString why = QStringLiteral("Cannot write %1: %2").arg(target, out.errorString());
        dropTemporary();
        return WorkerOutcome::Failed(why);
    }
    out.setFileTime(modified, QFileDevice::FileModificationTime);
    out.close();
    // The copy on the card is made readable and writable; the source keeps its own attributes.
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!Replace(temporary, target)) {
        QFile::remove(temporary);
        return WorkerOutcome::Failed(QStringLiteral("Cannot put %1 in place.").arg(target));
    }
    show(100);
    return WorkerOutcome::Done();
}

int RemoveLeftovers(const QString &folder)
{
    QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList({QLatin1Char('*') + kTemporarySuffix},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (dir.remove(name))
            ++removed;
    }
    return removed;
}

} // namespace FileCopy
