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

// A counted text: the text of `key` holds one form per plural form of the language, separated
// by "|" ("%s file was added.|%s files were added."); the form for `count` is chosen by the
// rule that the "plural_rule" text names and then filled like MsgWith. Rules: "one/other" (the
// first form for 1, the second for every other count; English) and "one/few/many" (1, 21, 31
// ... but not 11; 2-4, 22-24 ... but not 12-14; every other count; Russian). An unknown rule
// is "one/other"; a text with fewer forms than its rule uses its last form for the rest.
QString MsgCount(QStringView key, qint64 count, const QStringList &values);
QString MsgCount(QStringView key, qint64 count);

// The form of a counted text that `rule` (the "plural_rule" text) gives `count`, from 0.
int PluralForm(QStringView rule, qint64 count);
