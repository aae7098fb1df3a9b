/*
 * Re-checks its text on every change and marks an invalid value with a property, a red frame, a
 * tooltip and an accessible hint.
 */
#include "NumberBox.h"

#include "i18n/MessageTexts.h"

NumberBox::NumberBox(Validity isValid, const QString &defaultText, QWidget *parent)
    : QLineEdit(parent)
    , isValid_(std::move(isValid))
    , defaultText_(defaultText)
{
    connect(this, &QLineEdit::textChanged, this, &NumberBox::mark);
    mark();
}

void NumberBox::mark()
{
    const bool invalid = !isValid_(text());
    // Returns early only when the flag and the presence of a tooltip both already match the
    // result; a tooltip set or cleared elsewhere forces a redo.
    if (invalid == invalid_ && !toolTip().isEmpty() == invalid)
        return;
    invalid_ = invalid;
    setProperty("invalid", invalid);
    const QString hint = invalid ? Msg(u"options_not_a_number").replace(QLatin1String("%s"), defaultText_) : QString();
    setToolTip(hint);
    setAccessibleDescription(hint);
    setStyleSheet(invalid ? QStringLiteral("NumberBox { border: 1px solid red; }") : QString());
}
