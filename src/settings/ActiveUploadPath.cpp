#include "settings/ActiveUploadPath.h"

#include "platform/UploadPathRule.h"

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
    // A value the rule refuses stays as it is, so that the update's check names it.
    const UploadPathRule::Result checked = UploadPathRule::Check(uploadPath);
    QMutexLocker locker(&Lock());
    Value() = checked.ok() ? checked.path : uploadPath;
}
