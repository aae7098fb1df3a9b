#pragma once

#include <QLabel>
#include <QString>

class QAbstractItemView;

// A short centred text over a list view that has no line ("No tracks yet..."), gone with the
// first line and back when the last one goes. Any list view can show one: create it once the
// view has its model. The text is a message text, read afresh whenever the hint is shown, so it
// is in the language in effect. Assistive technology reads it: the label is the list's child
// while shown, and the list carries it as its description while it is empty. The hint lets
// clicks and drops through to the list. User-interface thread.
class EmptyListHint : public QLabel
{
    Q_OBJECT

public:
    // `messageKey` names the text; the hint is a child of the view's viewport.
    EmptyListHint(QAbstractItemView *view, const QString &messageKey);

    // Shows or hides the hint as the view's model has lines; the model's changes call it.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitViewport();

    QAbstractItemView *view_;
    QString messageKey_;
};
