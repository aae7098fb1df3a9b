/*
 * Each binding method does two things. It connects the control's change signal to a lambda that
 * writes the referenced value unless show() is running. It also stores a shower that writes the
 * value back into the control. show() runs the showers in binding order with showing_ set, so the
 * change signals they fire leave the values untouched.
 */
#include "ControlBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

ControlBinding::ControlBinding(QObject *parent)
    : QObject(parent)
{
}

void ControlBinding::check(QCheckBox *box, bool &value)
{
    connect(box, &QCheckBox::toggled, this, [this, &value](bool on) {
        if (!showing_)
            value = on;
    });
    showers_.push_back([box, &value] { box->setChecked(value); });
}

void ControlBinding::text(QLineEdit *box, QString &value)
{
    connect(box, &QLineEdit::textChanged, this, [this, &value](const QString &text) {
        if (!showing_)
            value = text;
    });
    showers_.push_back([box, &value] { box->setText(value); });
}

void ControlBinding::editableText(QComboBox *box, QString &value)
{
    connect(box, &QComboBox::currentTextChanged, this, [this, &value](const QString &text) {
        if (!showing_)
            value = text;
    });
    showers_.push_back([box, &value] { box->setEditText(value); });
}

void ControlBinding::index(QComboBox *box, int &value)
{
    connect(box, &QComboBox::currentIndexChanged, this, [this, &value](int index) {
        // An index of -1 (nothing selected) never overwrites the value. Example: a list of 3
        // entries and a stored 5. The shower selects -1, the signal brings -1, and the value stays
        // 5.
        if (!showing_ && index >= 0)
            value = index;
    });
    // A stored index the list does not have selects nothing and stays stored as it is.
    showers_.push_back([box, &value] { box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1); });
}

void ControlBinding::position(QSlider *bar, int &value)
{
    connect(bar, &QSlider::valueChanged, this, [this, &value](int position) {
        if (!showing_)
            value = position;
    });
    showers_.push_back([bar, &value] { bar->setValue(value); });
}

void ControlBinding::show()
{
    // The flag is saved and restored rather than cleared. A show() nested inside another one
    // therefore does not end the outer one's silence early.
    const bool wasShowing = showing_;
    showing_ = true;
    for (const auto &shower : showers_)
        shower();
    showing_ = wasShowing;
}
