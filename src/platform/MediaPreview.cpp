#include "MediaPreview.h"

#include "DriveTable.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

MediaPreview::MediaPreview(QObject *parent)
    : QObject(parent)
    , player_(new QMediaPlayer(this))
    , output_(nullptr)
{
}

MediaPreview::~MediaPreview()
{
    // Errors of the player while it is released are of no interest any more.
    player_->stop();
}

void MediaPreview::load(const QString &programPath)
{
    loaded_ = programPath;
    const QString host = HostPath(programPath);
    player_->setSource(host.isEmpty() ? QUrl() : QUrl::fromLocalFile(host));
    player_->stop();
    emit loadedFileChanged(programPath);
}

void MediaPreview::play()
{
    if (player_->source().isEmpty())
        return;
    // The sound device is opened on the first play, not when the window starts.
    if (!output_) {
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
    }
    player_->play();
}

void MediaPreview::stop()
{
    player_->stop();
}

void MediaPreview::close()
{
    player_->stop();
    player_->setSource(QUrl());
    loaded_.clear();
    emit loadedFileChanged(loaded_);
}
