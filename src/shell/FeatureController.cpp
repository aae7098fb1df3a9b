/*
 * Creates the controller's actions as direct children named by their objectName, and finds them
 * again by that name.
 */
#include "shell/FeatureController.h"

FeatureController::FeatureController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , context_(context)
{
}

QAction *FeatureController::action(const char *objectName) const
{
    // Only direct children are searched, so an action owned by a child menu is not found here.
    return findChild<QAction *>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

QAction *FeatureController::makeAction(const char *objectName, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(objectName));
    return action;
}
