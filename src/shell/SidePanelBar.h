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

    // Adds a panel at the bottom, named `objectName`. An independent panel is not closed when
    // another opens.
    CollapsiblePanel *addPanel(const char *objectName, const QString &caption, bool independent = false);
    // The panel named `objectName`; null when the bar has none of that name.
    CollapsiblePanel *panel(const QString &objectName) const;
    // Opens or closes the panel named `objectName`; nothing when there is none.
    void setPanelOpen(const QString &objectName, bool open);
    bool isPanelOpen(const QString &objectName) const;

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
