/*
 * Builds the player panel over the window context's preview, parented to the window.
 */
#include "shell/MediaPlayerController.h"

#include "shell/MediaPlayerPanel.h"

#include <QMainWindow>

MediaPlayerController::MediaPlayerController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    , panel_(new MediaPlayerPanel(*context.preview, context.window))
{
}
