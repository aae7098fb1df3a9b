// The media library and deleted-list panels offscreen, found by objectName, without a window.

#include "common/TestRegistry.h"

#include "shell/DeletedListPanel.h"
#include "shell/MediaLibraryPanel.h"
#include "shell/TrackTableView.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTableModel.h"
#include "trackstore/TrackTemplates.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace TrackColumn;

// A library whose lines read "<artist> - <title> (<time>)".
struct Library
{
    TrackStore store;
    TrackTexts texts;
    // This member initialiser uses store, so store must stay declared before model.
    TrackTableModel model{store.MediaDB(), "application/x-test-lines"};

    // Each line "Artist|Title|Time".
    explicit Library(const QStringList &lines)
    {
        for (const QString &line : lines) {
            const QStringList v = line.split(u'|');
            // A missing field becomes empty, and a missing time becomes "1:0"; so "A|a" gives
            // artist A, title a and time 1:0.
            store.AppendTrack(store.MediaDB(), {{Artist, v.value(0)}, {Title, v.value(1)}, {Time, v.value(2, "1:0")}});
        }
        // Called after every track is appended, so the model shows the full list.
        model.display(texts);
    }
};

template <typename T> T *Find(QWidget &parent, const char *name)
{
    T *child = parent.findChild<T *>(QString::fromLatin1(name));
    // A missing child is reported with its name and null is returned, so the test's next check
    // fails with a readable message.
    if (!child)
        qWarning("no %s", name);
    return child;
}

} // namespace

class LibraryPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsAreNamed()
    {
        Library library({"A|a"});
        MediaLibraryPanel media(&library.model);
        QVERIFY(Find<TrackTableView>(media, "MediaDBList"));
        QVERIFY(Find<QPushButton>(media, "btnSearch"));
        QLineEdit *box = Find<QLineEdit>(media, "edSearch");
        QVERIFY(box);
        QCOMPARE(Find<QLabel>(media, "lblSearch")->buddy(), box);
        QCOMPARE(media.list()->accessibleName(), QString("Media library"));
        QVERIFY(!media.list()->acceptDrops());

        DeletedListPanel deleted(&library.model);
        QCOMPARE(Find<TrackTableView>(deleted, "DeletedList")->accessibleName(), QString("Deleted"));
        QVERIFY(!deleted.list()->acceptDrops());
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // -2 is handed to showLine with no current index, the case of no focused line.
        QTest::addColumn<int>("focused"); // before "Next"; -1: typed into the list instead
        QTest::addColumn<int>("expected");

        const QStringList two = {"Abba|SOS|3:20", "The Beatles|Help|2:18"};
        const QStringList threeSongs = {"Song|1", "Song|2", "Song|3"};
        const QStringList firstOfThree = {"Song|1", "Air|2", "Bach|3"};
        QTest::newRow("typing beat") << two << "beat" << -1 << 1;
        QTest::newRow("typing beatx keeps the line") << two << "beatx" << -1 << 1;
        QTest::newRow("typing what nothing holds") << two << "zz" << -1 << -1;
        QTest::newRow("Next from the second of three") << threeSongs << "song" << 1 << 2;
        QTest::newRow("Next from the last line starts over") << threeSongs << "song" << 2 << 0;
        QTest::newRow("Next does not wrap") << firstOfThree << "song" << 1 << 1;
        QTest::newRow("Next without a focused line") << firstOfThree << "bach" << -2 << 2;
    }

    // A search moves the focused line and scrolls to it; the selection stays.
    void search()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QFETCH(int, focused);
        QFETCH(int, expected);
        Library library(lines);
        MediaLibraryPanel panel(&library.model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        TrackTableView *list = Find<TrackTableView>(panel, "MediaDBList");
        list->selectionModel()->clearCurrentIndex();
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);

        if (focused == -1) {
            list->setFocus();
            QTest::keyClicks(list, text);
            QCOMPARE(Find<QLineEdit>(panel, "edSearch")->text(), text);
        } else {
            Find<QLineEdit>(panel, "edSearch")->setText(text);
            list->selectionModel()->clearCurrentIndex();
            list->showLine(focused);
            QTest::mouseClick(Find<QPushButton>(panel, "btnSearch"), Qt::LeftButton);
        }
        QCOMPARE(list->focusedLine(), expected);
        QCOMPARE(list->selectedLines(), QList<int>{0});
    }

    void searchKeys()
    {
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString("Band %1|Song").arg(i);
        Library library(lines);
        MediaLibraryPanel panel(&library.model);
        panel.resize(300, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        TrackTableView *list = panel.list();
        QLineEdit *box = panel.searchBox();
        list->setFocus();

        QTest::keyClicks(list, "band 150");
        QCOMPARE(list->focusedLine(), 150);
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->model()->index(150, 0))));
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("band 15"));
        QCOMPARE(list->focusedLine(), 15); // searched from the top again
        QTest::keyClick(list, Qt::Key_Return);
        // Return and Enter both find the next match, going from 15 to 150 and then to 151.
        QCOMPARE(list->focusedLine(), 150);
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(list->focusedLine(), 151);
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        QCOMPARE(list->focusedLine(), 151);

        // Up, Down, Home and End empty the box and move as usual.
        for (const auto &[key, line] :
             {std::pair{Qt::Key_Up, 150}, {Qt::Key_Down, 151}, {Qt::Key_End, 199}, {Qt::Key_Home, 0}}) {
            // "zz" matches no line, so any move the focus makes comes from the key itself.
            box->setText("zz"); // matches nothing, so the focus stays
            QTest::keyClick(list, key);
            QCOMPARE(box->text(), QString());
            QCOMPARE(list->focusedLine(), line);
        }
        // Keys with Ctrl are not typed: Ctrl+A selects every line.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(list->selectedLines().size(), 200);
        // Typing into the box itself searches as well.
        box->setFocus();
        QTest::keyClicks(box, "BAND 7");
        QCOMPARE(list->focusedLine(), 7);
        QCOMPARE(list->selectedLines().size(), 200);
    }
};

BRINDLE_TEST(LibraryPanelsTest)

#include "LibraryPanelsTest.moc"
