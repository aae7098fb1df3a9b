/*
 * Builds a side-bar panel from a checkable header button and a content widget that starts hidden.
 * A click does not open or close the panel. It puts the button's check mark back to the stored
 * state and emits toggleRequested. Only setExpanded changes expanded_, the check mark, the arrow
 * and the content's visibility, all together.
 */
#include "shell/CollapsiblePanel.h"

#include <QToolButton>
#include <QVBoxLayout>

CollapsiblePanel::CollapsiblePanel(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , header_(new QToolButton(this))
    , content_(new QWidget(this))
    , contentLayout_(new QVBoxLayout(content_))
{
    setCaption(caption);
    header_->setCheckable(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::RightArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setAutoRaise(true);
    header_->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; text-align: left; padding: 4px; }"));
    connect(header_, &QToolButton::clicked, this, [this] {
        // The side bar decides; until then the button shows the panel's real state.
        header_->setChecked(expanded_);
        emit toggleRequested();
    });

    contentLayout_->setContentsMargins(6, 2, 6, 6);
    content_->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(content_);
}

QString CollapsiblePanel::caption() const
{
    return header_->text();
}

void CollapsiblePanel::setCaption(const QString &caption)
{
    header_->setText(caption);
    // The accessible name follows the caption, so setting the caption property from a language
    // file renames the panel for assistive technology too.
    header_->setAccessibleName(caption);
}

void CollapsiblePanel::setExpanded(bool expanded)
{
    expanded_ = expanded;
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}
