#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// What a language file must cover in the windows: every caption, hint and list entry that the
// windows show as their own text (not the values they show), by window and object name, and
// the message texts. Used to write English.lng from the program itself and to check it.
namespace LanguageDump {

// One text of a window: `property` is the language file's name for it (Caption, Hint), or
// "Items" with `index` for a list entry.
struct Text
{
    QString window;
    QString object;
    QString property;
    int index = -1;
    QString value;
};

struct Dump
{
    // The language the texts are in (the root's "Language" attribute).
    QString language = QStringLiteral("en");
    QList<Text> texts;
    // Objects that show a text but have no object name, so no language file reaches them:
    // "window: class 'text'".
    QStringList unnamed;
};

// Whether the object named `name` shows a value (a size, a file name, a drive), not a text of
// the program: a language file leaves its caption and entries alone.
bool IsValue(const QString &name);

// The texts of `windows` as they stand.
Dump Collect(const QList<QWidget *> &windows);

// Every text of `windows` that a person sees, by "window/object/property[index]", whether or not
// a language file could reach it (the values the windows show included).
QMap<QString, QString> VisibleTexts(const QList<QWidget *> &windows);

// A language file holding `dump` and the current message texts: UTF-8 with an XML declaration.
QByteArray Write(const Dump &dump);

} // namespace LanguageDump
