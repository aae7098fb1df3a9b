#pragma once

#include <QList>
#include <QString>

struct LanguageElement;
class QObject;
class QWidget;

// Puts a language file into the program's windows and its message texts. Each window element
// of the file addresses the window of that object name ("Form1", "Form2", "FormDecrypt",
// "AboutBox"); each element inside it a component of that window by object name, looked up
// within that window only (two windows hold controls of the same names). Properties are set
// through the meta-object system under the names LanguageProperties gives; unknown windows,
// components, properties and keys, and values that do not convert, are skipped without a word.
// User-interface thread.
namespace LanguageLoader {

// Reads the file at `path` (a host path) whole and applies it; a missing, unreadable or not
// well-formed file changes nothing. Returns whether the file was applied.
bool LoadLanguage(const QString &path, const QList<QWidget *> &windows);

// Applies a language file read before: Qt's own texts in the language the file names (when it
// names one), the message texts first, then the texts shown from them,
// then the properties of the windows' components; last, every widget of the windows gets a
// LanguageChange event, so that those that copy a text elsewhere take it again.
void Apply(const LanguageElement &root, const QList<QWidget *> &windows);

// Shows the message text of `key` as the text of `object` (a label, button or action), and
// again whenever a language file is applied, so that the text follows the message texts.
void ShowMessageText(QObject *object, const QString &key);
// The message key whose text `object` shows; empty when it shows none.
QString MessageKeyOf(const QObject *object);

// Every object of `window`, the window first: its children and theirs, without entering another
// window it owns (a pop-up menu belongs to its window). These are what a window element reaches.
QList<QObject *> WindowObjects(QWidget *window);

// Every object of `window` with an object name, its own window included: its children and
// theirs, without entering another window it owns (a pop-up menu belongs to its window). Where
// names repeat, the first one found.
QList<QObject *> NamedObjects(QWidget *window);

} // namespace LanguageLoader
