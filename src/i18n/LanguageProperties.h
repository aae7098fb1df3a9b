#pragma once

#include <QByteArrayList>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <optional>

// How the property names and values of a language file meet the properties of our objects.
// A language file uses the names its translators know (Caption, Hint, Items, ShortCut, ...);
// where Qt's differ, the table below gives ours. Any other name is a property of the object
// itself, its letter case ignored.
//
//   Caption   window title of a window; otherwise the text of a label, button, check box or action,
//             the title of a group box or menu, the caption of a side panel
//   Hint      tool tip
//   Text      text (plain text of a text area)
//   ShortCut  shortcut of an action, by its text ("Ctrl+A")
//   Title     title, window title, or the program's display name (root element)
//   Items     the entries of a list (an element, not an attribute)
//   Name, objectName, Enabled, Visible, Checked, CurrentIndex
//             never changed, on any object: names find objects, the others are the program's state
namespace LanguageProperties {

// The names of the object's properties that `fileName` stands for, in the order to try: the
// first one the object has and can write is the one. Empty for "Items" and for the names that
// are never changed.
// `window`: the object is a window (Caption is then its title).
QByteArrayList Candidates(QStringView fileName, bool window);

// Whether `fileName` names the entries of a list ("Items").
bool IsItems(QStringView fileName);

// The value `text` gives `property`: a text with "\n" as a line break; an enumeration by the
// name or the number of its value; a set by its names ("[a,b]" or "a|b"); a shortcut by its
// text; true/false; a number. Nothing when the text does not convert.
std::optional<QVariant> Convert(const QMetaProperty &property, const QString &text);

} // namespace LanguageProperties
