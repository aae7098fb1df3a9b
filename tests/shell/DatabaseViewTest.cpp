// The database diagnostic window: reached from the Tools menu, fed by the phone's reads and by
// its own "Open DB".

#include "common/AudioFixture.h"
#include "common/DatabaseFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"
#include "shell/WindowLookup.h"

#include "i18n/MessageTexts.h"
#include "phonedb/ThreadBuildDB.h"
#include "platform/DriveTable.h"
#include "shell/DatabaseView.h"
#include "shell/DatabaseViewController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Tests the database diagnostic window as a user reaches it. Before each test, init builds fresh
// program and card folders, maps drive E to the card, writes a five-track card database and an ini
// naming E, then starts a shown main window whose fake UI supplies file picks and collects
// warnings. Tests open the view only through the Tools menu helper and read what it shows from its
// list model. Cleanup destroys the window before the drive table is cleared.
class DatabaseViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> programFolder_;
    // Held by pointer, like the program folder, so init can replace both with new empty folders
    // for every test.
    std::unique_ptr<QTemporaryDir> card_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // The card database's path on drive E; cardBytes reads that same file through HostPath.
    QString cardDatabase() const { return DatabasePath(u'E'); }
    QByteArray cardBytes() const { return FileFixture::ReadAll(HostPath(cardDatabase())); }

    // Opens the window from the Tools menu, as a person would.
    DatabaseView *openView()
    {
        QMenu *tools = Named<QMenu>(window_.get(), "Tools1");
        // Returning null instead of failing here lets the caller's QVERIFY(view) report a missing
        // or hidden Tools menu.
        if (!tools || !tools->menuAction()->isVisible())
            return nullptr;
        QAction *parse = Named<QAction>(window_.get(), "ParseiTunesDB1");
        // The action must sit in the Tools menu itself; an action of that name elsewhere does not
        // count.
        if (!parse || !tools->actions().contains(parse))
            return nullptr;
        parse->trigger();
        // Looked up by object name after the trigger; a second call returns the same widget, which
        // the scan test relies on.
        return Named<DatabaseView>(window_.get(), "FormDecrypt");
    }

    // The display text of column 0 of each model row, in row order.
    QStringList shownLines(DatabaseView *view) const
    {
        QStringList lines;
        QAbstractItemModel *model = Named<QListView>(view, "Memo1")->model();
        for (int i = 0; i < model->rowCount(); ++i)
            lines << model->index(i, 0).data().toString();
        return lines;
    }

private slots:
    void init()
    {
        programFolder_ = std::make_unique<QTemporaryDir>();
        card_ = std::make_unique<QTemporaryDir>();
        // Drive E is mapped before the card is written, and the ini written next names E too.
        DriveTable::Instance().setDrive(u'E', card_->path());
        QString error;
        QVERIFY2(PhoneDbFixture::WriteFiveTrackCard(&error), qPrintable(error));
        FileFixture::WriteAll(programFolder_->filePath("brindle.ini"), "[DRIVES]\nE=" + card_->path().toUtf8() + "\n");
        ui_ = FakeUi();
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_->path(), AudioFixture::BinDir()),
                                               &ui_);
        // The phone is given no volumes from the system.
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
        // Waiting for exposure makes the later visibility checks on the view meaningful.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        // The window goes first, so it is gone before drive E is unmapped.
        window_.reset();
        DriveTable::Instance().clear();
    }

    // A scan with the window never opened leaves its lines; opening the window shows them.
    void theScanFeedsTheView()
    {
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QCOMPARE(window_->store().TrackCount(), 6);
        QVERIFY(!window_->databaseView().view()->isVisible());

        DatabaseView *view = openView();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(view->isModal());
        // The view opens at a fixed size.
        QCOMPARE(view->size(), QSize(496, 583));
        QCOMPARE(view->windowTitle(), "BD decoder " + cardDatabase());
        const QByteArray bytes = cardBytes();
        QCOMPARE(Named<QLabel>(view, "Label1")->text(), QString::number(bytes.size()));
        const QStringList lines = shownLines(view);
        // One shown line for each record that DatabaseFixture::Walk finds in the same bytes.
        QCOMPARE(lines.size(), DatabaseFixture::Walk(bytes).size());
        QVERIFY(lines.first().startsWith("0\tdbhm\tбаза данных iTunes\t"));
        // Every line fits the width the view gives its lines.
        QListView *memo = Named<QListView>(view, "Memo1");
        // The first row's size-hint width serves as the width that every line must fit.
        const int lineWidth = memo->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width();
        for (const QString &line : lines)
            QVERIFY2(memo->fontMetrics().horizontalAdvance(line) <= lineWidth, qPrintable(line));

        // A scan while the window is open shows its read at once.
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        // Each read appends its path to the title, separated by a space; two scans name the card
        // database twice.
        const QString twice = "BD decoder " + cardDatabase() + ' ' + cardDatabase();
        QCOMPARE(view->windowTitle(), twice);
        QCOMPARE(shownLines(view), lines);

        // Closed, the window keeps no lines; a scan then only names its file.
        view->close();
        // After close, the controller holds no description, and the scan below leaves it empty.
        QVERIFY(!window_->databaseView().description());
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        QVERIFY(!window_->databaseView().description());
        // Reopening returns the same widget, now with a third path in the title and the latest
        // read's lines.
        QCOMPARE(openView(), view);
        QCOMPARE(view->windowTitle(), twice + ' ' + cardDatabase());
        QCOMPARE(shownLines(view), lines);
    }

    // "Open DB" reads the chosen file, and the last one again when the dialog is cancelled. It
    // leaves the program's tables alone.
    void openDbReadsTheChosenFileOrTheLastOneAgain()
    {
        DatabaseView *view = openView();
        QVERIFY(view);
        // With no read yet, the title is bare and the size label shows 0.
        QCOMPARE(view->windowTitle(), "BD decoder");
        QCOMPARE(Named<QLabel>(view, "Label1")->text(), "0");
        QPushButton *open = Named<QPushButton>(view, "Button1");

        // Cancelled before any read: the phone's database.
        open->click();
        // With no earlier pick, a cancelled dialog falls back to the phone's database.
        QCOMPARE(view->windowTitle(), "BD decoder " + cardDatabase());
        QCOMPARE(window_->store().TempStringHolder().rowCount(), 0);

        TrackStore other;
        PhoneDbFixture::AddRow(other, PhoneDbFixture::NumberedRow(7));
        PhoneDbFixture::SetPlaylists(other, {{"All Music", "0"}});
        const QByteArray otherBytes = PhoneDbFixture::Build(other);
        const QString otherPath = card_->filePath("другая база");
        FileFixture::WriteAll(otherPath, otherBytes);
        // One queued pick: the first click takes it, and the second finds the queue empty, which
        // counts as cancelled.
        ui_.files.push_back({otherPath});
        open->click();
        open->click(); // cancelled: the same file again
        // The title now has the card path, then the picked path once for each of the two reads.
        QCOMPARE(view->windowTitle(), "BD decoder " + cardDatabase() + ' ' + otherPath + ' ' + otherPath);
        QCOMPARE(shownLines(view).size(), DatabaseFixture::Walk(otherBytes).size());
        QCOMPARE(Named<QLabel>(view, "Label1")->text(), QString::number(otherBytes.size()));
        // Reading other files leaves the store's temp string table empty.
        QCOMPARE(window_->store().TempStringHolder().rowCount(), 0);
        QVERIFY(ui_.warnings.isEmpty());

        // A damaged file: its lines up to the damaged record, the error shown, the size kept.
        const QString cutPath = card_->filePath("cut");
        // The first three record sizes sum to 292, the offset of the record this cut leaves
        // incomplete; both the warning and the last line name that offset.
        FileFixture::WriteAll(cutPath, otherBytes.left(104 + 96 + 92 + 100));
        ui_.files.push_back({cutPath});
        open->click();
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY2(ui_.warnings.first().contains("292"), qPrintable(ui_.warnings.first()));
        QVERIFY(view->windowTitle().endsWith(' ' + otherPath + ' ' + cutPath));
        // The size label still shows the earlier file's size.
        QCOMPARE(Named<QLabel>(view, "Label1")->text(), QString::number(otherBytes.size()));
        QCOMPARE(shownLines(view).last(), "292\ttihm\t   отдельный трек\t" + Msg(u"record_past_end"));
    }

    void selectedLinesAreCopied()
    {
        window_->phone().scanPhone();
        QTRY_VERIFY(!window_->phone().phoneScan().running());
        DatabaseView *view = openView();
        QVERIFY(view);
        QListView *memo = Named<QListView>(view, "Memo1");
        // Row 2 is selected before row 0, yet the copied text lists them in row order, each
        // followed by a newline.
        memo->selectionModel()->select(memo->model()->index(2, 0), QItemSelectionModel::Select);
        memo->selectionModel()->select(memo->model()->index(0, 0), QItemSelectionModel::Select);
        Named<QAction>(view, "Copy1")->trigger();
        const QStringList lines = shownLines(view);
        QCOMPARE(QApplication::clipboard()->text(), lines.at(0) + '\n' + lines.at(2) + '\n');
    }
};

BRINDLE_TEST(DatabaseViewTest)
#include "DatabaseViewTest.moc"
