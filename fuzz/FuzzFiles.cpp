/*
 * Gives fuzz targets real files to read: one temporary folder per process, created on first use
 * and placed under the memory-backed /dev/shm where it exists, and a writer that puts bytes into
 * it.
 */
#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace Fuzz {

QString ScratchFolder()
{
    // Static, so the folder and its files go when the process ends normally.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto made = std::make_unique<QTemporaryDir>(base + QStringLiteral("/brindle-fuzz-XXXXXX"));
        FUZZ_CHECK(made->isValid());
        return made;
    }();
    return folder->path() + u'/';
}

QString WriteScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write aborts as well, so a target never goes on to read a truncated input.
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    return path;
}

} // namespace Fuzz
