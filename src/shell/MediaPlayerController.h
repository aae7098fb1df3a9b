#pragma once

#include "shell/FeatureController.h"

class MediaPlayerPanel;

// The "MediaPlayer" side panel over the window's preview. Which track it plays is the track
// list's choice: clicking a line, or opening the panel, loads the focused line's file.
class MediaPlayerController : public FeatureController
{
    Q_OBJECT

public:
    explicit MediaPlayerController(const WindowContext &context, QObject *parent = nullptr);

    // The panel's contents, for the window to place in the side bar.
    MediaPlayerPanel *panel() const { return panel_; }

private:
    MediaPlayerPanel *panel_;
};
