/*
 * Gathers the texts a language file must cover from live Qt windows and writes them out as a
 * language file. CaptionOf, HintOf and ItemsOf each read one kind of text from an object. Collect
 * walks each window's objects and records Text rows in window, object and property order. On the
 * way it drops the captions and entries of value widgets, skips names it has already seen
 * (ignoring case) and sends unnamed objects to Dump::unnamed. Write turns those rows into nested
 * XML, relying on that order, and adds the current message texts under the main window;
 * VisibleTexts reads the same three kinds of text into a flat map, unfiltered.
 */
#include "shell/LanguageDump.h"

#include "i18n/LanguageFile.h"
#include "i18n/MessageTexts.h"
#include "shell/CollapsiblePanel.h"
#include "shell/LanguageLoader.h"
#include "shell/ObjectNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamWriter>

using namespace ObjectNames;

namespace LanguageDump {

namespace {

// Widgets whose text is a value the program shows (a size, a file name, a drive), not a text of
// its own: a language file leaves them alone.
const QSet<QString> &ValueNames()
{
    // Built once on first call and shared by IsValue and Collect; membership is by exact,
    // case-sensitive object name.
    static const QSet<QString> names{
        kStatDrive,        kStatUsedSpace,   kStatFreeSpace, kStatTotalFiles,   kStatTotalDuration,
        kStatAllFilesSize, kStatNeededSpace, kStatNote,      kDatabaseViewSize, kPlayerFile,
        kInfoHint,         kLanguageList,    kDriveSelector,
    };
    return names;
}

// The components of `window` that a language file reaches (the window's own caption is
// handled on its own).
QList<QObject *> Objects(QWidget *window)
{
    // mid(1) drops the first object WindowObjects returns; a list of one object gives an empty
    // result, so the window's own caption row is the only one written.
    return LanguageLoader::WindowObjects(window).mid(1);
}

// Objects that show the text of another: the buttons of the button panel show their actions,
// its entry in the window's pop-up menu shows its title.
bool ShowsAnothersText(const QObject *object)
{
    // A tool button with a default action mirrors that action's text, and the action itself is
    // dumped instead, so the text is not listed twice.
    if (auto *button = qobject_cast<const QToolButton *>(object); button && button->defaultAction())
        return true;
    auto *bar = qobject_cast<const QToolBar *>(object->parent());
    // A tool bar's toggle-view action shows the bar's title, which the QToolBar branch of
    // CaptionOf already reports through windowTitle.
    return bar && bar->toggleViewAction() == object;
}

// The caption of `object` as a person reads it; null when it shows none of its own.
QString CaptionOf(const QObject *object)
{
    if (ShowsAnothersText(object))
        return QString();
    // Separators have no text, and an action that opens a submenu gets its caption from that
    // QMenu's title.
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->isSeparator() || action->menu() ? QString() : action->text();
    if (auto *menu = qobject_cast<const QMenu *>(object))
        return menu->title();
    if (auto *panel = qobject_cast<const CollapsiblePanel *>(object))
        return panel->caption();
    // This must come before the QAbstractButton branch; otherwise a collapsible panel's header
    // button would report the panel's caption a second time.
    if (auto *button = qobject_cast<const QToolButton *>(object)) {
        // A panel's header shows its caption.
        if (qobject_cast<const CollapsiblePanel *>(button->parent()))
            return QString();
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text();
    // A label showing a pixmap has no caption even if it holds text.
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto *group = qobject_cast<const QGroupBox *>(object))
        return group->title();
    if (auto *bar = qobject_cast<const QToolBar *>(object))
        return bar->windowTitle();
    return QString();
}

// The hint of an object: an action's tool tip when it differs from the default one, or a widget's
// tool tip; null for anything else.
QString HintOf(const QObject *object)
{
    if (ShowsAnothersText(object))
        return QString();
    if (auto *action = qobject_cast<const QAction *>(object)) {
        // An action's tool tip is its text, without "&" and a trailing "...", unless it was given one.
        QString text = action->text();
        text.remove(u'&');
        if (text.endsWith(QLatin1String("...")))
            text.chop(3);
        // For example, text "&Open..." becomes "Open", so a tool tip of "Open" counts as default
        // and gives null, while "Open a file" is returned.
        return action->toolTip() == text ? QString() : action->toolTip();
    }
    if (auto *widget = qobject_cast<const QWidget *>(object))
        return widget->toolTip();
    return QString();
}

// The fixed entries of a list that offers texts of the program.
QStringList ItemsOf(const QObject *object)
{
    auto *combo = qobject_cast<const QComboBox *>(object);
    // Editable combos and anything that is not a combo yield no entries.
    if (!combo || combo->isEditable())
        return {};
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Formats an unnamed object for Dump::unnamed, for example "QLabel 'Size'".
QString Describe(const QObject *object, const QString &text)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(object->metaObject()->className()), text);
}

} // namespace

bool IsValue(const QString &name)
{
    return ValueNames().contains(name);
}

Dump Collect(const QList<QWidget *> &windows)
{
    Dump dump;
    for (QWidget *window : windows) {
        const QString windowName = window->objectName();
        dump.texts.append({windowName, QString(), QStringLiteral("Caption"), -1, window->windowTitle()});
        // Names are compared case-folded, so "btnOk" and "btnOK" count once; the first in Objects
        // order wins.
        QSet<QString> seen;
        for (QObject *object : Objects(window)) {
            const QString name = object->objectName();
            const QString caption = CaptionOf(object);
            const QString hint = HintOf(object);
            const QStringList items = ItemsOf(object);
            // Objects that show no caption, hint or entry leave no trace, not even in unnamed.
            if (caption.isEmpty() && hint.isEmpty() && items.isEmpty())
                continue;
            if (name.isEmpty()) {
                // Caption, hint and entries are run together with no separator between caption and
                // hint; the entries are joined by commas.
                dump.unnamed << windowName + QLatin1String(": ") + Describe(object, caption + hint + items.join(u','));
                continue;
            }
            if (seen.contains(name.toCaseFolded()))
                continue;
            seen.insert(name.toCaseFolded());
            // A widget that shows a value keeps its hint, which is a text of the program.
            const bool value = ValueNames().contains(name);
            // A caption is left out for value widgets and for objects that
            // LanguageLoader::MessageKeyOf maps to a message key.
            if (!value && !caption.isEmpty() && LanguageLoader::MessageKeyOf(object).isEmpty())
                dump.texts.append({windowName, name, QStringLiteral("Caption"), -1, caption});
            // Rows are added as Caption, Hint, then Items, which is the order Write needs:
            // attributes first, then the Items child.
            if (!hint.isEmpty())
                dump.texts.append({windowName, name, QStringLiteral("Hint"), -1, hint});
            // The loop condition stops at once for value widgets, so their entries are never
            // dumped while their hint still is.
            for (int i = 0; i < items.size() && !value; ++i)
                dump.texts.append({windowName, name, QStringLiteral("Items"), i, items.at(i)});
        }
    }
    return dump;
}

// Unlike Collect, this neither skips duplicates nor filters values or message keys.
QMap<QString, QString> VisibleTexts(const QList<QWidget *> &windows)
{
    QMap<QString, QString> texts;
    for (QWidget *window : windows) {
        const QString windowName = window->objectName();
        texts.insert(windowName + QLatin1String("/Caption"), window->windowTitle());
        int position = 0;
        for (QObject *object : Objects(window)) {
            ++position;
            // Unnamed objects are keyed by their 1-based position among all objects plus their
            // class, for example "#3 QLabel", so the keys stay stable for a fixed window.
            const QString name = object->objectName().isEmpty()
                                     ? QStringLiteral("#%1 %2").arg(position).arg(object->metaObject()->className())
                                     : object->objectName();
            // Because this is a QMap, a later object with the same name overwrites an earlier
            // one's entries under the same key.
            const QString key = windowName + u'/' + name + u'/';
            if (const QString caption = CaptionOf(object); !caption.isEmpty())
                texts.insert(key + QLatin1String("Caption"), caption);
            if (const QString hint = HintOf(object); !hint.isEmpty())
                texts.insert(key + QLatin1String("Hint"), hint);
            const QStringList items = ItemsOf(object);
            for (int i = 0; i < items.size(); ++i)
                texts.insert(key + QStringLiteral("Items[%1]").arg(i), items.at(i));
        }
    }
    return texts;
}

// The rows must come grouped by window and, within a window, by object, with the window's caption
// row first, as Collect emits them; rows out of that order would open a second element or put an
// attribute after a child.
QByteArray Write(const Dump &dump)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Brindle"));
    xml.writeAttribute(QStringLiteral("Language"), dump.language);
    QString window;
    QString object;
    // inObject and inItems track which elements are open, so the two lambdas close exactly those.
    bool inObject = false;
    bool inItems = false;
    auto endObject = [&] {
        if (inItems)
            xml.writeEndElement();
        if (inObject)
            xml.writeEndElement();
        inItems = inObject = false;
    };
    auto endWindow = [&] {
        endObject();
        // Only the main window's element gets the Variables section, written as its last child
        // just before it closes.
        if (window == QLatin1String(kMainWindow)) {
            xml.writeStartElement(QStringLiteral("Variables"));
            for (const auto &[key, text] : MessageTexts::Instance().entries()) {
                xml.writeStartElement(QStringLiteral("Item"));
                xml.writeAttribute(QStringLiteral("Name"), key);
                xml.writeAttribute(QStringLiteral("Value"), LanguageFile::Escape(text));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    for (const Text &text : dump.texts) {
        // A change of window closes the previous window's open object, Items and window elements
        // before starting the new one.
        if (text.window != window) {
            if (!window.isEmpty())
                endWindow();
            window = text.window;
            object.clear();
            xml.writeStartElement(window);
        }
        if (text.object.isEmpty()) {
            // A row with no object is the window's own caption, written as an attribute of the
            // window element; it must precede any object element.
            xml.writeAttribute(text.property, LanguageFile::Escape(text.value));
            continue;
        }
        if (text.object != object || !inObject) {
            endObject();
            object = text.object;
            xml.writeStartElement(object);
            inObject = true;
        }
        // A negative index marks a plain property such as Caption or Hint, stored as an attribute
        // of the object element.
        if (text.index < 0) {
            xml.writeAttribute(text.property, LanguageFile::Escape(text.value));
            continue;
        }
        // The first entry of an object opens a single Items element; the next object's endObject
        // closes it.
        if (!inItems) {
            xml.writeStartElement(QStringLiteral("Items"));
            inItems = true;
        }
        xml.writeStartElement(QStringLiteral("Item"));
        xml.writeAttribute(QStringLiteral("Index"), QString::number(text.index));
        xml.writeAttribute(QStringLiteral("Value"), LanguageFile::Escape(text.value));
        xml.writeEndElement();
    }
    // Closes the last window, if any rows were written; with no rows, only the root with its
    // Language attribute is produced.
    if (!window.isEmpty())
        endWindow();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace LanguageDump
