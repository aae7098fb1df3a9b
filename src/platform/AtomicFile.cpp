#include "AtomicFile.h"

#include <QSaveFile>

#include <memory>
#include <vector>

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
    }
    return true;
}
