#include "shell/EmptyListHint.h"

#include "i18n/MessageTexts.h"
#include "shell/LanguageLoader.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

constexpr int kMargin = 24;

} // namespace

EmptyListHint::EmptyListHint(QAbstractItemView *view, const QString &messageKey)
    : QLabel(view->viewport())
    , view_(view)
    , messageKey_(messageKey)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::PlaceholderText);
    view->viewport()->installEventFilter(this);
    // Its text is a message text: a language file changes it through the message texts.
    LanguageLoader::ShowMessageText(this, messageKey);

    if (QAbstractItemModel *model = view->model()) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &EmptyListHint::refresh);
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyListHint::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyListHint::refresh);
    }
    fitViewport();
    refresh();
}

void EmptyListHint::refresh()
{
    const bool empty = !view_->model() || view_->model()->rowCount(view_->rootIndex()) == 0;
    if (empty) {
        const QString text = Msg(messageKey_);
        setText(text);
        view_->setAccessibleDescription(text);
    } else if (isVisibleTo(view_->viewport())) {
        view_->setAccessibleDescription(QString());
    }
    setVisible(empty);
}

bool EmptyListHint::eventFilter(QObject *watched, QEvent *event)
{
    // The hint's parent is the viewport. Events reach the filter while the view is being
    // destroyed too, when the view may no longer be asked for anything.
    if (watched == parent() && event->type() == QEvent::Resize)
        fitViewport();
    return QLabel::eventFilter(watched, event);
}

void EmptyListHint::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QLabel::changeEvent(event);
}

void EmptyListHint::fitViewport()
{
    setGeometry(parentWidget()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
}
