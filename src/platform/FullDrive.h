#pragma once

#include <QString>

// Tells a write that failed because its file system had no room left from other write faults,
// so that the user reads "the card is full" with the sizes instead of the system's empty text
// for a short write ("Unknown error"). Any thread may call it.
namespace FullDrive {

// Where the file was written: the phone's card, or another disk.
enum class Medium { Disk, Card };

// The text for a failed write of `needed` bytes to the host path `target` when its file system
// is full (the error number `lastError` says so, or fewer bytes than `needed` are free once the
// partial file is gone): it names the file, the bytes needed and the bytes left. Empty when the
// file system has room, so that the caller reports its own reason.
QString Reason(const QString &target, qint64 needed, int lastError, Medium medium);

} // namespace FullDrive
