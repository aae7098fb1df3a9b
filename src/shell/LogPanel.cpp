/*
 * Builds the log panel's widgets, stacks them in one vertical column and routes log text and
 * progress numbers to them. The constructor names each child for lookup by object name, pairs the
 * copying and encoding bars with labels and leaves Abort disabled. changeEvent reapplies the
 * encoding bar's tooltip after every language change, so it follows the message texts in effect.
 * setProgress picks a bar through bar() and clamps its numbers, and addLogLine stamps each message
 * with the current time and keeps the newest line in view.
 */
#include "shell/LogPanel.h"

#include "shell/ObjectNames.h"

#include "i18n/MessageTexts.h"
#include "platform/LogLine.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Bars are thin, show no percentage text and start at 0; setProgress sets their real range later.
QProgressBar *MakeBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setMaximumHeight(12);
    bar->setValue(0);
    return bar;
}

} // namespace

LogPanel::LogPanel(QWidget *parent)
    : QWidget(parent)
    , memoLog_(new QPlainTextEdit(this))
    , copying_(MakeBar(this))
    , encoding_(MakeBar(this))
    , overall_(MakeBar(this))
    , runProgress_(new QLabel(this))
    , abort_(new QPushButton(QStringLiteral("Abort"), this))
{
    using namespace ObjectNames;
    memoLog_->setObjectName(QLatin1String(kLog));
    copying_->setObjectName(QLatin1String(kCopyingBar));
    encoding_->setObjectName(QLatin1String(kEncodingBar));
    overall_->setObjectName(QLatin1String(kOverallBar));
    runProgress_->setObjectName(QLatin1String(kRunProgressLabel));
    runProgress_->setVisible(false);
    abort_->setObjectName(QLatin1String(kAbortButton));
    memoLog_->setReadOnly(true);
    memoLog_->setAccessibleName(QStringLiteral("Log"));
    memoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLog_->setMinimumHeight(180);
    memoLog_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // The labels name their bars for assistive technology, in the language in effect.
    auto *copyingLabel = new QLabel(QStringLiteral("Copying:"), this);
    // The label's object name is derived from its bar's object name, so each label can be found
    // from its bar.
    copyingLabel->setObjectName(LabelOf(copying_->objectName()));
    copyingLabel->setBuddy(copying_);
    auto *encodingLabel = new QLabel(QStringLiteral("Encoding:"), this);
    encodingLabel->setObjectName(LabelOf(encoding_->objectName()));
    encodingLabel->setBuddy(encoding_);
    overall_->setAccessibleName(QStringLiteral("Overall progress"));
    // The command behind "Abort" belongs to the update run; until one runs there is nothing to stop.
    abort_->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memoLog_);
    layout->addWidget(copyingLabel);
    layout->addWidget(copying_);
    layout->addWidget(encodingLabel);
    layout->addWidget(encoding_);
    layout->addWidget(overall_);
    layout->addWidget(runProgress_);
    layout->addWidget(abort_);
    // Sets the tooltip once at construction; changeEvent sets it again after each language change.
    showTips();
}

void LogPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showTips();
    QWidget::changeEvent(event);
}

void LogPanel::showTips()
{
    // Several conversions may run at once; the bar follows the one furthest behind.
    encoding_->setToolTip(Msg(u"encoding_bar_tip"));
}

void LogPanel::addLogLine(const QString &message)
{
    // The scroll on the next line keeps the newest line visible even when the user had scrolled
    // up.
    memoLog_->appendPlainText(LogLineText(QTime::currentTime(), message));
    memoLog_->verticalScrollBar()->setValue(memoLog_->verticalScrollBar()->maximum());
}

QProgressBar *LogPanel::bar(Ui::Bar which) const
{
    switch (which) {
    case Ui::Bar::Copying:
        return copying_;
    case Ui::Bar::Encoding:
        return encoding_;
    case Ui::Bar::Overall:
        return overall_;
    }
    // Reached only when `which` holds a value outside the enumerators; the overall bar is returned
    // so callers never get null.
    return overall_;
}

void LogPanel::setProgress(Ui::Bar which, int value, int maximum)
{
    QProgressBar *b = bar(which);
    // A maximum of 0 or less becomes 1, so the bar never has an empty range. Examples: (3, 10)
    // shows 3 of 10, (-2, 10) shows 0, (15, 10) shows 10, and (5, 0) becomes 1 of 1, a full bar.
    b->setMaximum(std::max(maximum, 1));
    b->setValue(std::clamp(value, 0, std::max(maximum, 1)));
}

void LogPanel::setRunProgressText(const QString &text)
{
    runProgress_->setText(text);
    // Empty text hides the label, so it takes no room under the overall bar.
    runProgress_->setVisible(!text.isEmpty());
}

QString LogPanel::text() const
{
    return memoLog_->toPlainText();
}
