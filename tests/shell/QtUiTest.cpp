// The Ui port's real dialogs: a message of thousands of lines stays within the screen and
// scrolls.

#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "shell/LogPanel.h"
#include "shell/QtUi.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

class QtUiTest : public QObject
{
    Q_OBJECT

private slots:
    void aLongListScrollsInsideTheScreen()
    {
        QWidget window;
        LogPanel log;
        QtUi ui(&window, &log);
        window.show();
        QStringList files;
        for (int i = 0; i < 5000; ++i)
            files << QStringLiteral("/home/ann/Music/Track %1.mp3").arg(i);

        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), "LongMessageBox");
            QVERIFY(box->height() <= QApplication::primaryScreen()->availableGeometry().height());
            QPlainTextEdit *text = box->findChild<QPlainTextEdit *>();
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(text->document()->blockCount(), 5000);
            QCOMPARE(text->document()->findBlockByNumber(4999).text(), files.last());
            seen = true;
            box->accept();
        });
        ui.warn(files.join('\r'));
        QVERIFY(seen);
    }
};

BRINDLE_TEST(QtUiTest)
#include "QtUiTest.moc"
