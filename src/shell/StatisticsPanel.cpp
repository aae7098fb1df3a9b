/*
 * Shows card and tracklist figures as caption/value rows, a used-space bar and a note, recomputed
 * only when RefreshStatistics runs. A refresh gets figures from ComputeStatistics for the store's
 * tracklist, the current drive and the encoding settings. It then fills the labels. The bar's
 * maximum and position in kilobytes persist between refreshes, so a skipped drive keeps its
 * earlier reading. Notes gathered along the way are joined one per line, and the note label is
 * hidden when there are none.
 */
#include "StatisticsPanel.h"

#include "ObjectNames.h"
#include "i18n/MessageTexts.h"
#include "settings/Settings.h"
#include "trackstore/TrackStore.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

using namespace ObjectNames;

namespace {

QString Filled(QString text, const QString &value)
{
    // Every "%s" in the text is replaced, not only the first.
    return text.replace(QLatin1String("%s"), value);
}

} // namespace

StatisticsPanel::StatisticsPanel(const TrackStore &store, const Settings &settings, std::function<QChar()> phoneDrive,
                                 QWidget *parent)
    : QWidget(parent)
    , store_(store)
    , settings_(settings)
    , phoneDrive_(std::move(phoneDrive))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The start texts stand until the first refresh.
    drive_ = addReadout(QStringLiteral("Selected drive: "), QLatin1String(kStatDrive), QStringLiteral("drive"));
    usedPercent_ = addReadout(QStringLiteral("Used space:"), QLatin1String(kStatUsedSpace), QStringLiteral("%d%%"));
    usedBar_ = new QProgressBar(this);
    usedBar_->setObjectName(QLatin1String(kStatUsedSpaceBar));
    usedBar_->setTextVisible(false);
    // A 0-to-1 range at value 0 shows an empty bar until the first refresh.
    usedBar_->setRange(0, 1);
    usedBar_->setValue(0);
    layout->addWidget(usedBar_);
    freeSpace_ = addReadout(QStringLiteral("Free space:"), QLatin1String(kStatFreeSpace), QStringLiteral("0"));
    totalFiles_ = addReadout(QStringLiteral("Total files: "), QLatin1String(kStatTotalFiles), QStringLiteral("0"));
    totalDuration_ =
        addReadout(QStringLiteral("Total duration: "), QLatin1String(kStatTotalDuration), QStringLiteral("duration"));
    allFilesSize_ = addReadout(QStringLiteral("Approximate size of ALL files:"), QLatin1String(kStatAllFilesSize),
                               QStringLiteral("size"));
    neededSpace_ = addReadout(QStringLiteral("Approximate needed space:"), QLatin1String(kStatNeededSpace),
                              QStringLiteral("size"));

    note_ = new QLabel(this);
    note_->setObjectName(QLatin1String(kStatNote));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    layout->addWidget(note_);

    auto *refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QLatin1String(kRefreshStatButton));
    connect(refresh, &QPushButton::clicked, this, &StatisticsPanel::RefreshStatistics);
    layout->addWidget(refresh);
}

QLabel *StatisticsPanel::addReadout(const QString &caption, const QString &objectName, const QString &startText)
{
    // Caption and value on one line; the side bar is narrow, so a long caption wraps.
    auto *row = new QHBoxLayout;
    auto *captionLabel = new QLabel(caption, this);
    // The caption label is named after the value label plus "Caption", so both can be found from
    // one name.
    captionLabel->setObjectName(objectName + QLatin1String("Caption"));
    captionLabel->setWordWrap(true);
    auto *value = new QLabel(startText, this);
    value->setObjectName(objectName);
    value->setTextFormat(Qt::PlainText);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(captionLabel, 1);
    row->addWidget(value);
    // Relies on the QVBoxLayout the constructor sets first; calling this before that layout exists
    // would break the cast.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    return value;
}

void StatisticsPanel::RefreshStatistics()
{
    // Without a drive callback a null QChar is passed, which the NotReachable case reports as no
    // drive.
    const QChar phoneDrive = phoneDrive_ ? phoneDrive_() : QChar();
    const CardStatistics stats =
        ComputeStatistics(store_.TrackListHolder(), phoneDrive, {settings_.autoEncode, settings_.maxBitrate}, space_);
    QStringList notes;
    drive_->setText(stats.driveText);
    switch (stats.drive) {
    case CardStatistics::Drive::Measured:
        barMaximumKb_ = stats.totalKb;
        barPositionKb_ = stats.usedKb;
        freeSpace_->setText(FreeSpaceText(stats.freeKb));
        break;
    case CardStatistics::Drive::NotReachable:
        // Nothing to divide by: 0 % and a word on why.
        barMaximumKb_ = 0;
        barPositionKb_ = 0;
        freeSpace_->setText(FreeSpaceText(0));
        // A null drive gets the no-drive note; otherwise the note names the drive that could not
        // be reached.
        notes << (phoneDrive.isNull() ? Msg(u"stat_no_drive") : Filled(Msg(u"stat_not_reachable"), stats.driveText));
        break;
    case CardStatistics::Drive::Skipped:
        break; // floppy letters: the bar and the free space keep what they showed
    }
    showBar();
    // The percentage uses the stored figures, so after a skipped drive it repeats the earlier
    // value.
    usedPercent_->setText(UsedPercentText(UsedPercent(barPositionKb_, barMaximumKb_)));
    totalFiles_->setText(QString::number(stats.trackCount));
    totalDuration_->setText(DurationText(stats.totalSeconds));
    if (stats.estimatesMade) {
        allFilesSize_->setText(EstimateText(stats.allFilesBytes, locale()));
        neededSpace_->setText(EstimateText(stats.neededBytes, locale()));
    } else {
        // When no estimates were made, the two size labels keep their previous text and the note
        // quotes the max bitrate setting.
        notes << Filled(Msg(u"stat_bad_max_bitrate"), settings_.maxBitrate);
    }
    if (stats.uncountedRows > 0)
        notes << MsgCount(u"stat_rows_not_counted", stats.uncountedRows);
    if (stats.countedBySizeRows > 0)
        notes << MsgCount(u"stat_rows_by_size", stats.countedBySizeRows);
    note_->setText(notes.join(u'\n'));
    note_->setVisible(!notes.isEmpty());
}

void StatisticsPanel::showBar()
{
    // A progress bar counts in int; drives beyond its range are shown scaled down.
    const qint64 limit = std::numeric_limits<int>::max();
    // For 3,000,000,000 KB, scale is 3,000,000,000 / 2,147,483,647 + 1 = 2, giving a maximum of
    // 1,500,000,000.
    const qint64 scale = barMaximumKb_ > limit ? barMaximumKb_ / limit + 1 : 1;
    const int maximum = int(barMaximumKb_ / scale);
    // A range of 0 to 0 would make the bar show "busy".
    usedBar_->setRange(0, qMax(maximum, 1));
    // The position is clamped to the scaled range, so a value over the maximum or below zero
    // cannot push the bar out of bounds.
    usedBar_->setValue(int(qBound<qint64>(0, barPositionKb_ / scale, qint64(maximum))));
}
