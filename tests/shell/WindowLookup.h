#pragma once

#include <QObject>
#include <QTest>
#include <QWidget>

// Every object of type T named `objectName` in the window of `root`: its children and theirs,
// without looking into another window that it owns (a dialog is found by its own name, but its
// controls belong to that dialog: two windows may hold controls of the same name).
template <typename T> void CollectNamed(const QObject *root, const QString &objectName, QList<T *> &found)
{
    for (QObject *child : root->children()) {
        if (auto *typed = qobject_cast<T *>(child); typed && child->objectName() == objectName)
            found << typed;
        // Menus pop up as windows of their own but belong to the window that holds them.
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || !widget->isWindow() || widget->windowType() == Qt::Popup)
            CollectNamed(child, objectName, found);
    }
}

// Finds the one object of `root`'s window named `objectName`, as code and language files do;
// fails the running test (and returns null) when there is none or more than one.
template <typename T> T *Named(const QObject *root, const char *objectName)
{
    QList<T *> found;
    CollectNamed(root, QString::fromLatin1(objectName), found);
    if (found.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("%1 objects named %2").arg(found.size()).arg(QLatin1String(objectName))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return found.first();
}
