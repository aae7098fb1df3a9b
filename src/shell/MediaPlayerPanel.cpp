/*
 * Shows the preview's loaded file with Play, Stop and a seconds slider, all wired to one
 * MediaPreview. Its loadedFileChanged signal sets the label, tooltip, stored path and slider
 * state. The player's duration and position signals set the slider's range and value. Dragging the
 * slider seeks the player.
 */
#include "shell/MediaPlayerPanel.h"

#include "shell/ObjectNames.h"

#include "i18n/MessageTexts.h"
#include "platform/FilePaths.h"
#include "platform/MediaPreview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

MediaPlayerPanel::MediaPlayerPanel(MediaPreview &preview, QWidget *parent)
    : QWidget(parent)
    , preview_(preview)
    , file_(new QLabel(Msg(u"player_no_track"), this))
    , play_(new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Play"), this))
    , stop_(new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Stop"), this))
    , position_(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QLatin1String(ObjectNames::kMediaPlayer));
    file_->setObjectName(QLatin1String(ObjectNames::kPlayerFile));
    play_->setObjectName(QLatin1String(ObjectNames::kPlayButton));
    stop_->setObjectName(QLatin1String(ObjectNames::kStopButton));
    file_->setWordWrap(true);
    position_->setAccessibleName(QStringLiteral("Position"));
    // Stays disabled until the loadedFileChanged handler gets a non-empty path.
    position_->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(play_);
    buttons->addWidget(stop_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(file_);
    layout->addWidget(position_);
    layout->addLayout(buttons);

    connect(play_, &QPushButton::clicked, &preview_, &MediaPreview::play);
    connect(stop_, &QPushButton::clicked, &preview_, &MediaPreview::stop);
    connect(&preview_, &MediaPreview::loadedFileChanged, this, [this](const QString &path) {
        loaded_ = path;
        file_->setText(path.isEmpty() ? Msg(u"player_no_track") : FilePaths::FileNamePart(path));
        file_->setToolTip(path);
        position_->setEnabled(!path.isEmpty());
    });
    QMediaPlayer *player = preview_.player();
    // Milliseconds become whole seconds: a duration of 185400 ms gives the range 0..185, and the
    // fraction is dropped.
    connect(player, &QMediaPlayer::durationChanged, this,
            [this](qint64 duration) { position_->setRange(0, int(duration / 1000)); });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // While the user holds the handle, position updates are skipped so the handle doesn't jump
        // back under the cursor.
        if (!position_->isSliderDown())
            position_->setValue(int(position / 1000));
    });
    // sliderMoved comes only from user drags, not from setValue, so the position updates above
    // never seek the player.
    connect(position_, &QSlider::sliderMoved, this,
            [this](int seconds) { preview_.player()->setPosition(qint64(seconds) * 1000); });
}

void MediaPlayerPanel::changeEvent(QEvent *event)
{
    // A loaded file's name is not a message text, so only the placeholder needs the new language.
    if (event->type() == QEvent::LanguageChange && loaded_.isEmpty())
        file_->setText(Msg(u"player_no_track"));
    QWidget::changeEvent(event);
}
