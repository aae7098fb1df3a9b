// The hint a list view shows while it has no line.

#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "shell/EmptyListHint.h"

#include <QAccessible>
#include <QListView>
#include <QStringListModel>
#include <QTest>

class EmptyListHintTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { MessageTexts::Instance().reset(); }

    // Shown, centred and read out while the list is empty; gone with the first line, back with
    // the last one gone, whichever way the model changes; in the language in effect.
    void showsWhileTheListHasNoLine()
    {
        QStringListModel model;
        QListView view;
        view.setModel(&model);
        view.resize(320, 240);
        auto *hint = new EmptyListHint(&view, "empty_tracklist");
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QString text = Msg(u"empty_tracklist");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), text);
        QCOMPARE(hint->alignment(), Qt::AlignCenter);
        QVERIFY(view.viewport()->rect().contains(hint->geometry()));
        QCOMPARE(hint->geometry().center(), view.viewport()->rect().center());
        QCOMPARE(view.accessibleDescription(), text);
        QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(hint);
        QVERIFY(readOut);
        QCOMPARE(readOut->text(QAccessible::Name), text);
        // Clicks and drops reach the list through the hint.
        QCOMPARE(view.viewport()->childAt(view.viewport()->rect().center()), nullptr);

        QVERIFY(model.insertRows(0, 1));
        QVERIFY(!hint->isVisible());
        QCOMPARE(view.accessibleDescription(), QString());
        QVERIFY(model.removeRows(0, 1));
        QVERIFY(hint->isVisible());
        model.setStringList({"a", "b"});
        QVERIFY(!hint->isVisible());

        MessageTexts::Instance().setText(u"empty_tracklist", "Пока пусто");
        model.setStringList({});
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Пока пусто"));

        view.resize(500, 400);
        QCOMPARE(hint->geometry().center(), view.viewport()->rect().center());
    }
};

BRINDLE_TEST(EmptyListHintTest)
#include "EmptyListHintTest.moc"
