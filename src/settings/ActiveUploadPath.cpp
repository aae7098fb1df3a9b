#include "settings/ActiveUploadPath.h"

#include <QMutex>

namespace {

QMutex &Lock()
{
    static QMutex mutex;
    return mutex;
}

QString &Value()
{
    static QString value = DefaultUploadPath();
    return value;
}

} // namespace

QString DefaultUploadPath()
{
    return QStringLiteral("\\mobile\\audio\\");
}

QString ActiveUploadPath()
{
    QMutexLocker locker(&Lock());
    return Value();
}

void SetActiveUploadPath(const QString &uploadPath)
{
    QMutexLocker locker(&Lock());
    Value() = uploadPath;
}
