#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// One panel of the side bar: a caption that opens and closes it, and its contents below.
// Opening and closing go through the side bar (requestToggle), which keeps one panel open.
class CollapsiblePanel : public QWidget
{
    Q_OBJECT
    // The text of its header, as language files set it.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit CollapsiblePanel(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    // The panel's contents; add widgets to it.
    QVBoxLayout *contentLayout() const { return contentLayout_; }

signals:
    // The user clicked the caption.
    void toggleRequested();

private:
    QToolButton *header_;
    QWidget *content_;
    QVBoxLayout *contentLayout_;
    bool expanded_ = false;
};
