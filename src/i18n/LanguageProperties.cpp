/*
 * Matches a language file's attribute names to the properties of Qt objects and turns attribute
 * text into a value of the property's type. Candidates gives the property names to try in order,
 * and is empty for refused names and for Items. The caller picks the first property the object has
 * and passes it to Convert, which returns nothing when the text does not fit.
 */
#include "i18n/LanguageProperties.h"

#include "i18n/LanguageFile.h"

#include <QKeySequence>
#include <QMetaEnum>
#include <QRegularExpression>

namespace LanguageProperties {

namespace {

bool Is(QStringView name, const char *fileName)
{
    return name.compare(QLatin1String(fileName), Qt::CaseInsensitive) == 0;
}

std::optional<QVariant> EnumValue(const QMetaEnum &enumeration, const QString &text)
{
    // A plain number is taken as the value whether or not the enumeration names it: "4" gives 4.
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (number)
        return QVariant(value);
    bool ok = false;
    if (enumeration.isFlag()) {
        QString names = text.trimmed();
        if (names.startsWith(u'[') && names.endsWith(u']'))
            names = names.mid(1, names.size() - 2);
        // Commas and bars both separate, and empty parts are dropped: "[AlignLeft, AlignTop]"
        // becomes the keys AlignLeft and AlignTop, joined as "AlignLeft|AlignTop" for keysToValue.
        QStringList keys = names.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts);
        for (QString &key : keys)
            key = key.trimmed();
        // "[]" or a blank text clears every flag.
        if (keys.isEmpty())
            return QVariant(0);
        const int flags = enumeration.keysToValue(keys.join(u'|').toLatin1().constData(), &ok);
        return ok ? std::optional<QVariant>(flags) : std::nullopt;
    }
    const int key = enumeration.keyToValue(text.trimmed().toLatin1().constData(), &ok);
    return ok ? std::optional<QVariant>(key) : std::nullopt;
}

// Properties a language file never sets, whatever the object. A language file is outside input:
// the object names are how the program and later language files find its objects, and the
// others are state the program itself drives (a track list locked during a run, a setting's box).
bool IsRefused(QStringView name)
{
    // Matched with letter case ignored, so "Enabled" or "CHECKED" in a file is refused too.
    static const char *const refused[] = {"Name", "objectName", "enabled", "visible", "checked", "currentIndex"};
    for (const char *property : refused) {
        if (Is(name, property))
            return true;
    }
    return false;
}

} // namespace

QByteArrayList Candidates(QStringView fileName, bool window)
{
    if (IsRefused(fileName) || IsItems(fileName))
        return {};
    if (Is(fileName, "Caption"))
        return window ? QByteArrayList{"windowTitle"} : QByteArrayList{"text", "title", "caption", "windowTitle"};
    if (Is(fileName, "Hint"))
        return {"toolTip"};
    if (Is(fileName, "Text"))
        return {"text", "plainText"};
    if (Is(fileName, "ShortCut"))
        return {"shortcut"};
    if (Is(fileName, "Title"))
        return {"title", "windowTitle", "applicationDisplayName"};
    // Any other name is tried as the object's own property, passed as Latin-1 bytes:
    // "placeholderText" stays "placeholderText".
    return {fileName.toLatin1()};
}

bool IsItems(QStringView fileName)
{
    return Is(fileName, "Items");
}

std::optional<QVariant> Convert(const QMetaProperty &property, const QString &text)
{
    // Checked before the type switch, because an enumeration property is matched by the names of
    // its values, not by its storage type.
    if (property.isEnumType())
        return EnumValue(property.enumerator(), text);
    switch (property.metaType().id()) {
    case QMetaType::QString:
        return QVariant(LanguageFile::Unescape(text));
    case QMetaType::Bool:
        // Only true or false in any letter case, or exactly 1 or 0, are accepted; "yes" gives
        // nothing rather than false.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return QVariant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    case QMetaType::QKeySequence: {
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        // A blank text must give an empty sequence and a non-blank text a non-empty one; any other
        // result means the text did not parse, so it is refused.
        if (sequence.isEmpty() != text.trimmed().isEmpty())
            return std::nullopt;
        for (int i = 0; i < sequence.count(); ++i) {
            // A single unrecognized key refuses the whole shortcut.
            if (sequence[i].key() == Qt::Key_unknown)
                return std::nullopt;
        }
        return QVariant::fromValue(sequence);
    }
    default:
        break;
    }
    // Other types go through QVariant conversion: "12" for an int property gives 12, and "abc"
    // gives nothing.
    QVariant value(text);
    if (!value.canConvert(property.metaType()) || !value.convert(property.metaType()))
        return std::nullopt;
    return value;
}

} // namespace LanguageProperties
