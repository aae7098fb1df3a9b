#pragma once

#include <QModelIndexList>
#include <QString>

class QMimeData;

// What a list's drag carries: the dragged line numbers, comma-separated, under `mimeType`, which
// names the list they come from. Every drop reads the lines afresh. The caller (Qt's drag) owns
// the result.
QMimeData *LinesMimeData(const QModelIndexList &indexes, const QString &mimeType);
