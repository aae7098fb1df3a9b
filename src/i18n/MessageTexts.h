#pragma once

#include <QList>
#include <QPair>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

// The program's translatable messages that are not captions of controls, each under its key,
// in registration order. Starts with the English texts; a language file replaces them.
// Any thread may read; texts are replaced on the user-interface thread.
class MessageTexts
{
public:
    // The texts every part of the program uses.
    static MessageTexts &Instance();

    MessageTexts();

    // The current text of `key`. Asking for a key that is not registered is a programming error.
    QString text(QStringView key) const;
    // Replaces the text of a registered key; false for an unknown key.
    bool setText(QStringView key, const QString &text);
    // Back to the English texts.
    void reset();

    // Every key with its current text, in registration order.
    QList<QPair<QString, QString>> entries() const;

    // The English text of each key, in registration order.
    static const QList<QPair<QString, QString>> &EnglishTexts();

private:
    mutable QReadWriteLock lock_;
    QList<QPair<QString, QString>> texts_;
};

// Shorthand for MessageTexts::Instance().text(key).
QString Msg(QStringView key);

// The current text of `key` with each "%s" in turn replaced by the next of `values` (a "%s"
// beyond the values stays as it is).
QString MsgWith(QStringView key, const QStringList &values);
QString MsgWith(QStringView key, const QString &value);
