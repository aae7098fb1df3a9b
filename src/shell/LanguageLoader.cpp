#include "shell/LanguageLoader.h"

#include "i18n/LanguageFile.h"
#include "i18n/LanguageProperties.h"
#include "i18n/MessageTexts.h"
#include "i18n/QtTranslation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QWidget>

namespace LanguageLoader {

namespace {

constexpr char kMessageKeyProperty[] = "brindleMessageKey";

void CollectObjects(QObject *parent, QList<QObject *> &objects)
{
    for (QObject *child : parent->children()) {
        objects << child;
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || !widget->isWindow() || widget->windowType() == Qt::Popup)
            CollectObjects(child, objects);
    }
}

// The object's writable property of `name`, letter case ignored; invalid when it has none.
QMetaProperty WritableProperty(const QObject *object, const QByteArray &name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (qstricmp(property.name(), name.constData()) == 0 && property.isWritable())
            return property;
    }
    return QMetaProperty();
}

void SetProperty(QObject *object, const QString &fileName, const QString &value)
{
    // A pop-up menu is a window of its own to Qt, but its caption is its title.
    const auto *widget = qobject_cast<const QWidget *>(object);
    const bool window = widget && widget->isWindow() && widget->windowType() != Qt::Popup;
    for (const QByteArray &name : LanguageProperties::Candidates(fileName, window)) {
        const QMetaProperty property = WritableProperty(object, name);
        if (!property.isValid())
            continue;
        const std::optional<QVariant> converted = LanguageProperties::Convert(property, value);
        if (!converted)
            return;
        property.write(object, *converted);
        // A button of the button panel shows its action's icon text, which the action keeps apart
        // from its text so that a trailing "..." stays.
        if (auto *action = qobject_cast<QAction *>(object); action && qstrcmp(property.name(), "text") == 0)
            action->setIconText(action->text());
        return;
    }
}

// The entries of a list: each child with Index and Value replaces the entry at that index
// when the list has it; a text replaces the whole list.
void SetItems(QObject *object, const LanguageElement &items)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    auto *list = qobject_cast<QListWidget *>(object);
    if (!combo && !list)
        return;
    const int count = combo ? combo->count() : list->count();
    auto setEntry = [combo, list](int index, const QString &text) {
        if (combo)
            combo->setItemText(index, text);
        else
            list->item(index)->setText(text);
    };
    // Only the entries change: no selection changes, and an editable list keeps what it shows.
    const QSignalBlocker blocker(object);
    const QString editText = combo && combo->isEditable() ? combo->currentText() : QString();
    if (!items.text.isEmpty() && items.children.isEmpty()) {
        const QStringList entries = LanguageFile::ListEntries(items.text);
        if (combo) {
            const int current = combo->currentIndex();
            combo->clear();
            combo->addItems(entries);
            combo->setCurrentIndex(current < combo->count() ? current : -1);
        } else {
            list->clear();
            list->addItems(entries);
        }
    } else {
        for (const LanguageElement &entry : items.children) {
            bool ok = false;
            const int index = entry.attribute(u"Index").toInt(&ok);
            if (ok && index >= 0 && index < count && entry.hasAttribute(u"Value"))
                setEntry(index, LanguageFile::Unescape(entry.attribute(u"Value")));
        }
    }
    if (combo && combo->isEditable())
        combo->setEditText(editText);
}

// Sets the properties the element's attributes name, then walks its children: a component the
// object owns, or the entries of its list.
void ApplyTo(QObject *object, const LanguageElement &element, const QHash<QString, QObject *> *components)
{
    for (const auto &[name, value] : element.attributes)
        SetProperty(object, name, value);
    for (const LanguageElement &child : element.children) {
        QObject *component = components ? components->value(child.name.toCaseFolded())
                                        : object->findChild<QObject *>(child.name, Qt::FindDirectChildrenOnly);
        if (component)
            ApplyTo(component, child, nullptr);
        else if (LanguageProperties::IsItems(child.name))
            SetItems(object, child);
    }
}

// The windows' texts that show message texts, shown afresh.
void ShowMessageTexts(const QList<QWidget *> &windows)
{
    for (QWidget *window : windows) {
        for (QObject *object : WindowObjects(window)) {
            const QString key = MessageKeyOf(object);
            if (!key.isEmpty())
                SetProperty(object, QStringLiteral("Caption"), LanguageFile::Escape(Msg(key)));
        }
    }
}

} // namespace

bool LoadLanguage(const QString &path, const QList<QWidget *> &windows)
{
    const std::optional<LanguageElement> root = LanguageFile::Read(path);
    if (!root)
        return false;
    Apply(*root, windows);
    return true;
}

void Apply(const LanguageElement &root, const QList<QWidget *> &windows)
{
    for (const auto &[name, value] : root.attributes) {
        if (!LanguageFile::IsLanguageAttribute(name))
            SetProperty(QCoreApplication::instance(), name, value);
    }
    // Qt's own texts follow a file that says its language; one that does not leaves them be.
    if (const QString code = LanguageFile::LanguageCode(root); !code.isNull())
        QtTranslation::Use(code);
    LanguageFile::ApplyMessageTexts(root, MessageTexts::Instance());
    ShowMessageTexts(windows);

    for (const LanguageElement &windowElement : root.children) {
        for (QWidget *window : windows) {
            if (!window || window->objectName().compare(windowElement.name, Qt::CaseInsensitive) != 0)
                continue;
            QHash<QString, QObject *> components;
            for (QObject *object : NamedObjects(window)) {
                if (object != window)
                    components.insert(object->objectName().toCaseFolded(), object);
            }
            ApplyTo(window, windowElement, &components);
            break;
        }
    }
    // Widgets that show message texts or captions in places of their own follow.
    for (QWidget *window : windows) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void ShowMessageText(QObject *object, const QString &key)
{
    object->setProperty(kMessageKeyProperty, key);
    SetProperty(object, QStringLiteral("Caption"), LanguageFile::Escape(Msg(key)));
}

QString MessageKeyOf(const QObject *object)
{
    return object->property(kMessageKeyProperty).toString();
}

QList<QObject *> WindowObjects(QWidget *window)
{
    QList<QObject *> objects{window};
    CollectObjects(window, objects);
    return objects;
}

QList<QObject *> NamedObjects(QWidget *window)
{
    QList<QObject *> named;
    QSet<QString> seen;
    for (QObject *object : WindowObjects(window)) {
        const QString name = object->objectName().toCaseFolded();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        named << object;
    }
    return named;
}

} // namespace LanguageLoader
