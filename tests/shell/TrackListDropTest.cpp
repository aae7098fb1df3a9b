// Files dropped from a file manager onto the track list itself, on an empty list and on a line,
// are added as a drop anywhere on the window adds them: the same intake, in the drop's order.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "platform/DriveTable.h"
#include "shell/IntakeController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/TrackListView.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

class TrackListDropTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir pc_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // Drops the files on `target` at `point`, as a drag from a file manager ends, and waits for
    // the add it starts.
    void drop(QWidget *target, const QPoint &point, const QStringList &names)
    {
        QList<QUrl> urls;
        for (const QString &name : names)
            urls << QUrl::fromLocalFile(pc_.filePath(name));
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        window_->intake().waitForFinished();
    }

    QStringList trackFiles() const
    {
        QStringList names;
        for (const QString &path : window_->store().TrackListHolder().column(TrackColumn::FileName))
            names << QFileInfo(path).fileName();
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AudioFixture::WriteWav(pc_.filePath("tone.wav"), 1.0));
        for (const char *name : {"b.mp3", "a.mp3", "c.mp3", "d.mp3", "e.mp3"})
            QVERIFY(AudioFixture::MakeMp3(pc_.filePath("tone.wav"), pc_.filePath(name), {"-b", "128"}));
    }

    void init()
    {
        ui_ = FakeUi();
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->show();
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    // On the empty list, then on its first line, then on the window beside it: every drop adds
    // its files in the drop's order, and the log says the same for a drop on the list as for
    // one on the window.
    void filesDroppedOnTheListAreAdded()
    {
        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        QWidget *viewport = list->viewport();
        drop(viewport, QPoint(5, viewport->height() - 5), {"b.mp3", "a.mp3"});
        QCOMPARE(trackFiles(), QStringList({"b.mp3", "a.mp3"}));
        QCOMPARE(list->model()->rowCount(), 2);

        drop(viewport, list->visualRect(list->model()->index(0, 0)).center(), {"c.mp3"});
        QCOMPARE(trackFiles(), QStringList({"b.mp3", "a.mp3", "c.mp3"}));

        // A drop on the window and one on the list take the same way and log the same.
        ui_.log.clear();
        drop(window_.get(), QPoint(5, 5), {"d.mp3"});
        const QString windowLog = ui_.log.join('\n').replace("d.mp3", "X.mp3");
        ui_.log.clear();
        drop(viewport, QPoint(5, 5), {"e.mp3"});
        QCOMPARE(ui_.log.join('\n').replace("e.mp3", "X.mp3"), windowLog);
        QCOMPARE(trackFiles(), QStringList({"b.mp3", "a.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    }
};

BRINDLE_TEST(TrackListDropTest)
#include "TrackListDropTest.moc"
