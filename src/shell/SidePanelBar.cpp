/*
 * Stacks collapsible panels in a scrolling column and opens and closes them on request. Each
 * panel's toggle request goes through open or close. Those emit panelOpened and panelClosed only
 * when the state really changes.
 */
#include "shell/SidePanelBar.h"

#include "shell/CollapsiblePanel.h"

#include <QVBoxLayout>

SidePanelBar::SidePanelBar(QWidget *parent)
    : QScrollArea(parent)
{
    auto *inner = new QWidget(this);
    layout_ = new QVBoxLayout(inner);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    // Panels are inserted above this trailing stretch, so they stay packed at the top.
    layout_->addStretch(1);
    setWidget(inner);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

CollapsiblePanel *SidePanelBar::addPanel(const char *objectName, const QString &caption, bool independent)
{
    auto *panel = new CollapsiblePanel(caption, widget());
    panel->setObjectName(QLatin1String(objectName));
    // count() - 1 is the stretch's position, so each new panel lands below the previous ones.
    layout_->insertWidget(layout_->count() - 1, panel);
    panels_ << panel;
    if (independent)
        independent_ << panel;
    connect(panel, &CollapsiblePanel::toggleRequested, this, [this, panel] {
        if (panel->isExpanded())
            close(panel);
        else
            open(panel);
    });
    return panel;
}

// A linear search by object name; with duplicate names the first added wins.
CollapsiblePanel *SidePanelBar::panel(const QString &objectName) const
{
    for (CollapsiblePanel *p : panels_) {
        if (p->objectName() == objectName)
            return p;
    }
    return nullptr;
}

void SidePanelBar::setPanelOpen(const QString &objectName, bool open)
{
    CollapsiblePanel *p = panel(objectName);
    if (!p)
        return;
    if (open)
        this->open(p);
    else
        close(p);
}

bool SidePanelBar::isPanelOpen(const QString &objectName) const
{
    const CollapsiblePanel *p = panel(objectName);
    return p && p->isExpanded();
}

void SidePanelBar::open(CollapsiblePanel *panel)
{
    for (CollapsiblePanel *other : panels_) {
        // Independent panels, open or not, are left as they are.
        if (other != panel && other->isExpanded() && !independent_.contains(other))
            close(other);
    }
    if (!panel->isExpanded()) {
        panel->setExpanded(true);
        emit panelOpened(panel);
        // Scrolls so the newly opened panel comes into view.
        ensureWidgetVisible(panel);
    }
}

void SidePanelBar::close(CollapsiblePanel *panel)
{
    if (!panel->isExpanded())
        return;
    panel->setExpanded(false);
    emit panelClosed(panel);
}

void SidePanelBar::collapseAll()
{
    // Goes through close so each panel that was open emits panelClosed.
    for (CollapsiblePanel *p : panels_)
        close(p);
}
