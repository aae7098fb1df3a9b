#pragma once

#include "shell/FeatureController.h"

#include <QStringList>

class FileIntake;

// Music from the PC into the tracklist: "Add file(s)...", "Add directory..." and files dropped
// onto the window. The commands live in intake/FileIntake.
class IntakeController : public FeatureController
{
    Q_OBJECT

public:
    explicit IntakeController(const WindowContext &context, QObject *parent = nullptr);

    // Command handlers.
    void btnAddFileClick();
    void btnAddDIRClick();
    void DropFiles(const QStringList &paths);

private:
    // Runs an add command with the track list locked and the window responsive.
    template <typename Command> void runIntake(const QString &name, Command command);
};
