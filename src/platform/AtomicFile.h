#pragma once

#include <QByteArray>
#include <QString>

// Writes whole files so that a crash or a pulled card never leaves a half-written file: the bytes
// go to a temporary file in the same folder, which then replaces the old file.
namespace AtomicFile {

// Writes `bytes` to the host path `path`. On failure returns false, sets `error` to a text for
// the user and leaves any old file as it was.
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicFile
