#pragma once

#include "FullDrive.h"
#include "WorkerOutcome.h"

#include <QString>

#include <atomic>
#include <functional>

// Copies one file so that the target is either the complete copy or untouched: the bytes go to a
// temporary file beside the target (a name that never ends in a music extension), in blocks of
// 131072 bytes, are flushed to the disk, get the source's last-write time and read and write
// permission, may be checked, and only then replace the target (or take its name, when the
// target must not be replaced). An aborted or failed copy removes its
// temporary file. The source file is only read: its attributes are never changed.
// Any thread may copy; paths are host paths.
namespace FileCopy {

constexpr qint64 kBlockSize = 131072;
// What every temporary name ends with, so that a scan never takes one for music and the next
// run can find what a killed run left behind.
inline const QString kTemporarySuffix = QStringLiteral(".brindle-part");

struct Options
{
    // Checked before every block; when it becomes true the copy stops and is removed.
    const std::atomic<bool> *cancel = nullptr;
    // The percentage copied (0 to 100), called when it changes; a file of zero bytes gives 100.
    std::function<void(int percent)> progress;
    // Called with the complete temporary file before it takes the target's place; a text that is
    // not empty says why the copy is not good enough, and the copy then fails with it.
    std::function<QString(const QString &temporary)> check;
    // When false an existing target is never replaced: the copy fails instead.
    bool replaceTarget = true;
    // Where the target is, for the message of a full file system.
    FullDrive::Medium medium = FullDrive::Medium::Disk;
};

// Copies `source` to `target`. Done: the target holds the whole source. Aborted: the cancel flag
// stopped it. Failed: the reason names what could not be read or written (a full file system
// with the bytes the file needs and the bytes left). In the last two cases
// the target is as it was before and no temporary file is left.
WorkerOutcome Copy(const QString &source, const QString &target, const Options &options);

// The temporary name used while `target` is written ("<folder>/.<pid>-<n>.brindle-part"): short
// and the same length whatever the target's name is.
QString TemporaryPathFor(const QString &target);

// Whether two host paths name the same file (also through another letter case on a file system
// that ignores it, or another link). False when either is missing.
bool SameFile(const QString &a, const QString &b);

// Removes the temporary files that a run that was killed left in `folder`; returns how many.
int RemoveLeftovers(const QString &folder);

} // namespace FileCopy
