#pragma once

#include <QObject>
#include <QTest>

// Finds the one child of `root` named `objectName`, as code and language files do; fails the
// running test (and returns null) when there is none or more than one.
template <typename T> T *Named(const QObject *root, const char *objectName)
{
    const QList<T *> found = root->findChildren<T *>(QString::fromLatin1(objectName));
    if (found.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("%1 objects named %2").arg(found.size()).arg(QLatin1String(objectName))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return found.first();
}
