// The Ui port's real dialogs: the kind of a box is its icon; a message of thousands of lines
// stays within the screen and scrolls.

#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "shell/LogPanel.h"
#include "shell/QtUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

// Each test builds a real QtUi over a plain window and log panel; the box it opens is inspected
// and closed from a zero-delay timer, since ask, warn and confirmList block until it closes.
class QtUiTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: ask or warn, the kind passed (-1 calls the overload without one), and the icon and
    // buttons expected.
    void theKindOfABoxIsItsIcon_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("kind"); // -1: the default of ask or warn
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("question") << true << -1 << int(QMessageBox::Question) << yesNo;
        // The kind chooses the icon only: a question in a warning box still has Yes and No.
        QTest::newRow("question in a warning box")
            << true << int(Ui::Kind::Warning) << int(QMessageBox::Warning) << yesNo;
        QTest::newRow("warning") << false << -1 << int(QMessageBox::Warning) << int(QMessageBox::Ok);
        // A notice of kind Confirmation shows the question icon with just OK.
        QTest::newRow("notice to confirm")
            << false << int(Ui::Kind::Confirmation) << int(QMessageBox::Question) << int(QMessageBox::Ok);
    }

    void theKindOfABoxIsItsIcon()
    {
        QFETCH(bool, question);
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QWidget window;
        LogPanel log;
        QtUi ui(&window, &log);
        window.show();
        bool seen = false;
        // Runs once the modal box's own event loop is going; clicking a button ends the blocking
        // call, and without it the test would hang.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(int(box->icon()), icon);
            QCOMPARE(int(box->standardButtons()), buttons);
            // A QVERIFY failing inside the lambda returns only from the lambda, so seen also shows
            // the checks got this far.
            seen = true;
            box->buttons().first()->click();
        });
        Ui &port = ui;
        if (question && kind < 0)
            port.ask("Go on?");
        else if (question)
            port.ask("Go on?", false, Ui::Kind(kind));
        else if (kind < 0)
            port.warn("Done.");
        else
            port.warn("Done.", Ui::Kind(kind));
        QVERIFY(seen);
    }

    void aLongListScrollsInsideTheScreen()
    {
        QWidget window;
        LogPanel log;
        QtUi ui(&window, &log);
        window.show();
        QStringList files;
        // 5000 lines, far more than fit on a screen.
        for (int i = 0; i < 5000; ++i)
            files << QStringLiteral("/home/ann/Music/Track %1.mp3").arg(i);

        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), "LongMessageBox");
            // The box stays within the screen's available height; the text scrolls inside it.
            QVERIFY(box->height() <= QApplication::primaryScreen()->availableGeometry().height());
            QPlainTextEdit *text = box->findChild<QPlainTextEdit *>();
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(text->document()->blockCount(), 5000);
            QCOMPARE(text->document()->findBlockByNumber(4999).text(), files.last());
            seen = true;
            box->accept();
        });
        // Joined with '\r', each path becomes one block of the text, 5000 in all.
        ui.warn(files.join('\r'));
        QVERIFY(seen);
    }

    // The question with a list: its text above the scrolling list, OK and Cancel in the
    // language's words; OK gives true, Cancel false.
    void aListQuestionHasItsTextTheListAndOkCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void aListQuestionHasItsTextTheListAndOkCancel()
    {
        QFETCH(bool, ok);
        QWidget window;
        LogPanel log;
        QtUi ui(&window, &log);
        window.show();
        QStringList files;
        for (int i = 0; i < 300; ++i)
            files << QStringLiteral("/home/ann/Music/Track %1.mp3").arg(i);

        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), "ListQuestionBox");
            QVERIFY(box->height() <= QApplication::primaryScreen()->availableGeometry().height());
            QLabel *label = box->findChild<QLabel *>();
            QVERIFY(label);
            // The '\r' in the text passed to confirmList shows as a line break in the label.
            QCOMPARE(label->text(), QString("The files below are added.\nOK goes on."));
            QPlainTextEdit *text = box->findChild<QPlainTextEdit *>();
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(text->document()->blockCount(), 300);
            QStringList captions;
            for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
                captions << button->text();
            // Sorted because the order of the buttons is not checked.
            captions.sort();
            QCOMPARE(captions, QStringList({"Cancel", "OK"}));
            seen = true;
            if (ok)
                box->accept();
            else
                box->reject();
        });
        // confirmList returns true when the box is accepted (OK) and false when rejected (Cancel).
        QCOMPARE(ui.confirmList("The files below are added.\rOK goes on.", files), ok);
        QVERIFY(seen);
    }
};

BRINDLE_TEST(QtUiTest)
#include "QtUiTest.moc"
