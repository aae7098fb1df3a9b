#pragma once

#include <QString>
#include <QStringList>

// Deletes the host folder `folder` with everything in it, for good (no recycle bin): every file,
// read-only ones included (their write permission is set first), every sub-folder depth first,
// and the folder itself, which is removed only when everything in it was deleted. Symbolic
// links are removed, never followed. Returns the host paths that could not be deleted; empty
// when all is gone (or the folder was not there).
QStringList DeleteFolderTree(const QString &folder);
