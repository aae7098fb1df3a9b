#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Writes whole files so that a crash or a pulled card never leaves a half-written file: the bytes
// go to a temporary file in the same folder, which then replaces the old file.
namespace AtomicFile {

// Writes `bytes` to the host path `path`. On failure returns false, sets `error` to a text for
// the user and leaves any old file as it was.
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes several files that only make sense together (path, bytes). Every file is written to its
// temporary file first; only when all of them are complete do they replace the old files, so a
// failure (a full or read-only folder) leaves every old file as it was.
bool WriteAll(const QList<QPair<QString, QByteArray>> &files, QString *error = nullptr);

} // namespace AtomicFile
