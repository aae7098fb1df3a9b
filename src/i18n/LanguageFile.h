#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class MessageTexts;

// One element of a language file: its name, its attributes in file order, the character data
// directly inside it (whitespace-only data is dropped) and its child elements.
struct LanguageElement
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<LanguageElement> children;

    // The value of the attribute `name` (letter case ignored); null when there is none.
    QString attribute(QStringView attributeName) const;
    bool hasAttribute(QStringView attributeName) const;
    // The first child element named `name` (letter case ignored); null when there is none.
    const LanguageElement *child(QStringView childName) const;
};

// A language file (".lng"): an XML document whose elements follow the windows of the program by
// object name (the root stands for the program, its children for the windows "Form1", "Form2",
// "FormDecrypt" and "AboutBox", theirs for the components of each window), whose attributes set
// properties, and whose "Variables" element inside "Form1" sets the message texts:
//
//   <Brindle Language="en">
//     <Form1 Caption="Brindle">
//       <btnScan Caption="Scan mobile..." Hint="..."/>
//       <ComboFormat><Items><Item Index="0" Value="MPEG Audio (MP3)"/></Items></ComboFormat>
//       <Variables><Item Name="All music" Value="All music"/></Variables>
//     </Form1>
//   </Brindle>
//
// The file is read whole into LanguageElements before anything is applied, so a file that is not
// well-formed changes nothing. Plain functions over bytes; no windows.
namespace LanguageFile {

// An attribute value longer than this is dropped (with the attribute).
inline constexpr qsizetype kMaxValueLength = 4096;
// Character data longer than this (a whole list's text) is dropped.
inline constexpr qsizetype kMaxTextLength = 65536;
// Levels below the root element that are kept: window, component, object property or owned
// component, its entry or property, an entry of that. Deeper elements are dropped with their
// contents, so a hostile file cannot make the walk over the windows deep.
inline constexpr int kMaxDepth = 5;
// A bigger file is not read at all.
inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The root element of the document in `bytes`; nothing when the bytes are not a well-formed XML
// document. The encoding is the one the XML declaration names (UTF-8 without one).
std::optional<LanguageElement> Parse(const QByteArray &bytes);
// Parse of the file at `path` (a host path); nothing when it is missing, unreadable or too big.
std::optional<LanguageElement> Read(const QString &path);

// The text a value stands for: every two-character sequence "\n" becomes a line break.
QString Unescape(const QString &value);
// The value that stands for `text`: line breaks (LF, CR LF or CR) become "\n".
QString Escape(const QString &text);
// The entries of a list given as one text: one entry per line, each trimmed; the line breaks
// around the whole text start no entries, an empty line inside it is an empty entry.
QStringList ListEntries(const QString &text);

// The language the file is in: the BCP 47 code of the root's "Language" attribute ("en", "ru");
// null when the file does not say.
QString LanguageCode(const LanguageElement &root);
bool IsLanguageAttribute(QStringView attributeName);

// The window element of `root` named `windowName` (letter case ignored); null when none.
const LanguageElement *Window(const LanguageElement &root, QStringView windowName);

// Sets the message texts that the "Variables" element of "Form1" names ("Name" is the key, "Value"
// the text); keys that are not registered are skipped. Returns how many texts were set.
int ApplyMessageTexts(const LanguageElement &root, MessageTexts &texts);

} // namespace LanguageFile
