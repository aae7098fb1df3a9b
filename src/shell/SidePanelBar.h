#pragma once

#include <QList>
#include <QScrollArea>

class CollapsiblePanel;
class QVBoxLayout;

// The side bar: collapsible panels stacked in order, every one collapsed at start. Opening a
// panel first collapses the others (except those marked as independent), so at most one of
// them is open at a time.
class SidePanelBar : public QScrollArea
{
    Q_OBJECT

public:
    explicit SidePanelBar(QWidget *parent = nullptr);

    // Adds a panel at the bottom. An independent panel is not closed when another opens.
    CollapsiblePanel *addPanel(const QString &caption, bool independent = false);
    CollapsiblePanel *panel(const QString &caption) const;

    void open(CollapsiblePanel *panel);
    void close(CollapsiblePanel *panel);
    void collapseAll();

signals:
    void panelOpened(CollapsiblePanel *panel);
    void panelClosed(CollapsiblePanel *panel);

private:
    QVBoxLayout *layout_;
    QList<CollapsiblePanel *> panels_;
    QList<CollapsiblePanel *> independent_;
};
