#pragma once

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// The preview player: loads a track without playing it, plays and stops on request, and lets
// go of the file when closed. Program paths (drive form) are mapped to host files.
// User-interface thread only.
class MediaPreview : public QObject
{
    Q_OBJECT

public:
    explicit MediaPreview(QObject *parent = nullptr);
    ~MediaPreview() override;

    // Sets the media to the file and stops: the track is loaded, not played.
    void load(const QString &programPath);
    void play();
    void stop();
    // ClosePreview: no media, so the previewed file is no longer held open.
    void close();

    QString loadedFile() const { return loaded_; }
    QMediaPlayer *player() const { return player_; }

signals:
    void loadedFileChanged(const QString &programPath);

private:
    QMediaPlayer *player_;
    QAudioOutput *output_;
    QString loaded_;
};
