// The main window opens inside the screen's available area, and its splitter and side bar keep
// working there. The offscreen screen is 800 x 600; other screens run in a child test program
// whose offscreen platform is given their size.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "shell/CollapsiblePanel.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"
#include "shell/WindowPlacement.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

// Tests FitWindow directly on a table of sizes, then builds a real MainWindow with a FakeUi and an
// empty volume list and checks its placement and panels on the current screen. onOtherScreens
// starts this same program again, once per screen size, with only theWindowFitsItsScreen selected
// and an offscreen config file giving that size. The child's BRINDLE_TEST_SCREEN variable makes
// onOtherScreens skip itself there, so the child starts no further children, and it makes
// theWindowFitsItsScreen check that the requested size took effect. cleanup clears the DriveTable
// after each test.
class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DriveTable::Instance().clear(); }

    void fitWindow_data()
    {
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected"); // the client area
        QTest::newRow("large screen: whole and centred")
            << QSize(400, 300) << QRect(0, 0, 1920, 1080) << QRect(588, 147, 744, 814);
        QTest::newRow("1024 x 600: lower, title bar on the screen")
            << QSize(400, 300) << QRect(0, 0, 1024, 600) << QRect(140, 30, 744, 569);
        QTest::newRow("second screen with a top panel")
            << QSize(400, 300) << QRect(1920, 24, 1366, 744) << QRect(2231, 54, 744, 713);
        QTest::newRow("smaller than the minimum: top left kept")
            << QSize(900, 700) << QRect(0, 0, 800, 600) << QRect(1, 30, 900, 700);
    }

    void fitWindow()
    {
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // The margins add 2 to the width and 31 to the height, so the frame is 746 x 845. In the
        // large-screen row it is centred: x = (1920 - 746) / 2 = 587, y = (1080 - 845) / 2 = 117,
        // and the client starts at 588, 147. In the 1024 x 600 row the height shrinks to 600 - 31
        // = 569 and y is 0 + 30. In the last row the minimum of 900 x 700 wins over both the
        // wanted size and the screen.
        QCOMPARE(FitWindow(QSize(744, 814), minimum, available, QMargins(1, 30, 1, 1)), expected);
    }

    // The window with its frame lies inside the available area; opening any side panel keeps it
    // there and leaves the track list room; the splitter still moves.
    void theWindowFitsItsScreen()
    {
        QTemporaryDir folder;
        FakeUi ui;
        MainWindow window(ProgramPaths::ForFolders(folder.path(), folder.path()), &ui);
        window.phone().setVolumeSource([] { return QList<Volume>(); });
        window.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QRect available = window.screen()->availableGeometry();
        // This is empty when the program runs directly; in a child it holds the size written to
        // the offscreen config.
        const QString wanted = qEnvironmentVariable("BRINDLE_TEST_SCREEN");
        if (!wanted.isEmpty())
            QCOMPARE(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()), wanted);
        QVERIFY2(available.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(window.frameGeometry().x())
                                                                            .arg(window.frameGeometry().y())
                                                                            .arg(window.frameGeometry().width())
                                                                            .arg(window.frameGeometry().height())));
        // Only a screen this tall fits the full 845-pixel frame, so the window keeps its default
        // size there.
        if (available.height() > 900)
            QCOMPARE(window.size(), QSize(744, 814));

        auto *sideBar = Named<SidePanelBar>(&window, "sbSidePanels");
        auto *list = Named<TrackListView>(&window, "JvPlaylist");
        // Panels are opened one after another and never closed, so each pass checks that the open
        // panels added up so far still fit.
        for (CollapsiblePanel *panel : sideBar->findChildren<CollapsiblePanel *>()) {
            sideBar->setPanelOpen(panel->objectName(), true);
            QCoreApplication::processEvents();
            QVERIFY2(available.contains(window.frameGeometry()), qPrintable(panel->objectName()));
            QVERIFY(sideBar->width() >= 201);
            QVERIFY(list->width() >= 200);
            QVERIFY(list->height() >= 200);
        }
        // The side bar is the splitter's first pane, so index 0 is its width and index 1 is the
        // track list's.
        auto *splitter = qobject_cast<QSplitter *>(sideBar->parentWidget());
        QVERIFY(splitter);
        const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
        // The total is kept, so moving the side bar to 300 must give the list exactly the rest.
        splitter->setSizes({300, total - 300});
        QCoreApplication::processEvents();
        QCOMPARE(sideBar->width(), 300);
        QCOMPARE(splitter->sizes().at(1), total - 300);
    }

    // The same on other screens, each in a child test program.
    void onOtherScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024 x 600") << QSize(1024, 600);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void onOtherScreens()
    {
        // A child skips this test so that it does not start children of its own.
        if (!qEnvironmentVariableIsEmpty("BRINDLE_TEST_SCREEN"))
            QSKIP("in the child program");
        QFETCH(QSize, screen);
        QTemporaryDir dir;
        const QString config = dir.filePath("screen.json");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // windowFrameMargins makes the offscreen platform give windows a frame, so frameGeometry
        // is larger than the client area, as it is on a desktop.
        file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "Screen", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
        file.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        environment.insert("BRINDLE_TEST_CLASS", "WindowFitTest");
        environment.insert("BRINDLE_TEST_SCREEN", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The test's name as the argument makes the child run only that test.
        child.start(QCoreApplication::applicationFilePath(), {"theWindowFitsItsScreen"});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // This checks that the test actually ran and passed, beyond the child exiting with code 0.
        QVERIFY2(output.contains("PASS   : WindowFitTest::theWindowFitsItsScreen()"), output.constData());
    }
};

BRINDLE_TEST(WindowFitTest)
#include "WindowFitTest.moc"
