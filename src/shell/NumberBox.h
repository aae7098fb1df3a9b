#pragma once

#include <QLineEdit>

#include <functional>

// A text box for a whole number that accepts any key, as the settings allow, and shows when
// its text is no value its setting takes: a red frame and a hint naming the default that stays
// in effect.
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    using Validity = std::function<bool(const QString &text)>;

    NumberBox(Validity isValid, const QString &defaultText, QWidget *parent = nullptr);

    bool isInvalid() const { return invalid_; }

private:
    void mark();

    Validity isValid_;
    QString defaultText_;
    bool invalid_ = false;
};
