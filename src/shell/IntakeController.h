#pragma once

#include "shell/FeatureController.h"

#include <QStringList>

class AddRun;
class PlaylistAddRun;

// Music from the PC into the tracklist: "Add file(s)...", "Add directory..." and files dropped
// onto the window. The commands live in intake/FileIntake and run on a worker (intake/AddRun);
// playlist files among the picked or dropped files are added through intake/PlaylistAddRun.
class IntakeController : public FeatureController
{
    Q_OBJECT

public:
    explicit IntakeController(const WindowContext &context, QObject *parent = nullptr);

    // The commands of this feature.
    void addFiles();
    void addFolder();
    void DropFiles(const QStringList &paths);

    // Whether an add is running, and waiting for it (tests).
    bool running() const;
    void waitForFinished();

private:
    AddRun *adds_;
    PlaylistAddRun *playlistAdds_;
};
