#pragma once

#include "FullDrive.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QFile;

// Writes whole files so that a crash or a pulled card never leaves a half-written file: the bytes
// go to a temporary file in the same folder, which then replaces the old file.
namespace AtomicFile {

// Writes `bytes` to the host path `path`. On failure returns false, sets `error` to a text for
// the user (on a full file system: the bytes needed and left on `medium`) and leaves any old
// file as it was.
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
           FullDrive::Medium medium = FullDrive::Medium::Disk);

// Writes several files that only make sense together (path, bytes), so that they are never a
// mix of two writes. Each file goes to "PATH.brindle-new" and is flushed to the disk; only when
// all of them are complete is the list of the set, "FIRST PATH.brindle-set", written; then each
// new file replaces its old one and the list is removed. A failure (a full or read-only folder)
// before the list leaves every old file as it was. A write killed after the list was written is
// completed by CompleteWriteAll before the files are next read.
bool WriteAll(const QList<QPair<QString, QByteArray>> &files, QString *error = nullptr);

// Finishes what a killed WriteAll of `paths` (the same paths in the same order) left: with the
// list of the set there, the new files that were not yet renamed replace their old ones; without
// it, the new files of a write that never completed are removed. Nothing to do costs one check
// per file. False, with `error` set, when a new file could not be put in its place.
bool CompleteWriteAll(const QStringList &paths, QString *error = nullptr);

// Makes a rename in the folder of `path` durable (fsync of the folder where there is one).
void SyncFolderOf(const QString &path);

// Flushes `file` to the disk (fsync where there is one).
bool Flush(QFile &file);

// Puts the complete file `from` in the place of `to` in one step, replacing a file of that name:
// at every moment `to` is either the old file or the new one.
bool Replace(const QString &from, const QString &to);

} // namespace AtomicFile
