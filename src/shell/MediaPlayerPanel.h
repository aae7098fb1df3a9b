#pragma once

#include <QWidget>

class MediaPreview;
class QLabel;
class QPushButton;
class QSlider;

// The "MediaPlayer" panel: the previewed track's name, Play and Stop, and its position.
class MediaPlayerPanel : public QWidget
{
    Q_OBJECT

public:
    MediaPlayerPanel(MediaPreview &preview, QWidget *parent = nullptr);

protected:
    // A new language: "no track loaded" in it.
    void changeEvent(QEvent *event) override;

private:
    MediaPreview &preview_;
    QLabel *file_;
    QPushButton *play_;
    QPushButton *stop_;
    QSlider *position_;
    QString loaded_; // the loaded file; empty when none
};
