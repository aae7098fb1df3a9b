#pragma once

#include "shell/WindowContext.h"

#include <QAction>
#include <QObject>

#include <functional>

// The base of the window's feature controllers: the window context, and the feature's actions,
// each a child of the controller named by its objectName, so that the window places them and
// tests and language files find them.
class FeatureController : public QObject
{
    Q_OBJECT

public:
    FeatureController(const WindowContext &context, QObject *parent);

    // The controller's action named `objectName`; null when it has none.
    QAction *action(const char *objectName) const;

protected:
    // A new action of this controller that runs `handler` when triggered.
    template <typename Controller>
    QAction *addAction(const char *objectName, const QString &caption, void (Controller::*handler)())
    {
        QAction *action = makeAction(objectName, caption);
        connect(action, &QAction::triggered, static_cast<Controller *>(this), handler);
        return action;
    }

    // A new action of this controller that calls `handler` when triggered, for actions that
    // pass an argument on (a sort order, a playlist).
    QAction *addAction(const char *objectName, const QString &caption, std::function<void()> handler)
    {
        QAction *action = makeAction(objectName, caption);
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
        return action;
    }

    // Runs `command` holding the run gate alone (a command that changes the tracklist or the
    // card); refused with a line in the log while another command runs.
    template <typename Command> void runExclusive(const QString &name, Command command)
    {
        if (const RunGate::Ticket ticket = context_.enter(RunGate::Kind::Exclusive, name))
            command();
    }

    WindowContext context_;

private:
    QAction *makeAction(const char *objectName, const QString &caption);
};
