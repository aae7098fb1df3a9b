#include "platform/FullDrive.h"

#include "i18n/MessageTexts.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

QString FullDrive::Reason(const QString &target, qint64 needed, int lastError, Medium medium)
{
    QStorageInfo storage(QFileInfo(target).absolutePath());
    storage.refresh();
    const qint64 left = storage.isValid() ? storage.bytesAvailable() : -1;
    // A short write sets no error of its own: the free space tells a full file system apart.
    const bool full = lastError == ENOSPC || (left >= 0 && left < needed);
    if (!full)
        return {};
    const QString key = medium == Medium::Card ? QStringLiteral("card_full") : QStringLiteral("disk_full");
    return MsgWith(key, {target, QString::number(needed), QString::number(std::max<qint64>(left, 0))});
}
