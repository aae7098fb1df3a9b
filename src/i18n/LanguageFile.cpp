#include "i18n/LanguageFile.h"

#include "i18n/MessageTexts.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Reads the element whose start tag the reader stands on, with its contents, into `element`.
// `depth` counts the levels below the root; elements below kMaxDepth are skipped whole.
void ReadElement(QXmlStreamReader &reader, LanguageElement &element, int depth)
{
    element.name = reader.name().toString();
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.value().size() > LanguageFile::kMaxValueLength)
            continue;
        element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
    }
    QString text;
    while (reader.readNext() != QXmlStreamReader::Invalid) {
        if (reader.isEndElement())
            break;
        if (reader.isStartElement()) {
            if (depth + 1 > LanguageFile::kMaxDepth) {
                reader.skipCurrentElement();
                continue;
            }
            LanguageElement child;
            ReadElement(reader, child, depth + 1);
            element.children.append(std::move(child));
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            if (text.size() <= LanguageFile::kMaxTextLength)
                text += reader.text();
        }
    }
    if (text.size() <= LanguageFile::kMaxTextLength)
        element.text = text;
}

} // namespace

QString LanguageElement::attribute(QStringView attributeName) const
{
    for (const auto &[name, value] : attributes) {
        if (name.compare(attributeName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

bool LanguageElement::hasAttribute(QStringView attributeName) const
{
    for (const auto &attribute : attributes) {
        if (attribute.first.compare(attributeName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const LanguageElement *LanguageElement::child(QStringView childName) const
{
    for (const LanguageElement &element : children) {
        if (element.name.compare(childName, Qt::CaseInsensitive) == 0)
            return &element;
    }
    return nullptr;
}

namespace LanguageFile {

std::optional<LanguageElement> Parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    std::optional<LanguageElement> root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // A second root is an error the reader reports itself.
            root.emplace();
            ReadElement(reader, *root, 0);
        }
    }
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}

std::optional<LanguageElement> Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return std::nullopt;
    // Read in blocks, so a small file does not cost a buffer of the largest size allowed (and a
    // special file that reports no size still stops at the limit).
    QByteArray bytes;
    while (bytes.size() <= kMaxFileSize) {
        const QByteArray block = file.read(64 * 1024);
        if (block.isEmpty())
            break;
        bytes += block;
    }
    if (bytes.size() > kMaxFileSize)
        return std::nullopt;
    return Parse(bytes);
}

QString Unescape(const QString &value)
{
    QString text = value;
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

QString Escape(const QString &text)
{
    QString value = text;
    value.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    value.replace(u'\r', QLatin1String("\\n"));
    value.replace(u'\n', QLatin1String("\\n"));
    return value;
}

QStringList ListEntries(const QString &text)
{
    // The line breaks around the entries (the element's own indentation) start no entries.
    QString lines = text.trimmed();
    if (lines.isEmpty())
        return {};
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    // Each line is indented like the file; a line left empty stays an entry, so that entry k of
    // the text is entry k of the list.
    QStringList entries = lines.split(u'\n');
    for (QString &entry : entries)
        entry = entry.trimmed();
    return entries;
}

QString LanguageCode(const LanguageElement &root)
{
    return root.attribute(u"Language");
}

bool IsLanguageAttribute(QStringView attributeName)
{
    return attributeName.compare(u"Language", Qt::CaseInsensitive) == 0;
}

const LanguageElement *Window(const LanguageElement &root, QStringView windowName)
{
    return root.child(windowName);
}

int ApplyMessageTexts(const LanguageElement &root, MessageTexts &texts)
{
    const LanguageElement *mainWindow = Window(root, u"Form1");
    const LanguageElement *variables = mainWindow ? mainWindow->child(u"Variables") : nullptr;
    if (!variables)
        return 0;
    int set = 0;
    for (const LanguageElement &entry : variables->children) {
        if (!entry.hasAttribute(u"Name") || !entry.hasAttribute(u"Value"))
            continue;
        if (texts.setText(entry.attribute(u"Name"), Unescape(entry.attribute(u"Value"))))
            ++set;
    }
    return set;
}

} // namespace LanguageFile
