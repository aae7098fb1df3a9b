#include "shell/DatabaseViewController.h"

#include "phonedb/ThreadBuildDB.h"
#include "platform/Ui.h"
#include "shell/DatabaseView.h"
#include "shell/ObjectNames.h"
#include "trackstore/TrackStore.h"

#include <QMainWindow>

using namespace ObjectNames;

DatabaseViewController::DatabaseViewController(const WindowContext &context, QObject *parent)
    : FeatureController(context, parent)
    // A read on a worker thread hands its description over to this thread.
    , collector_([this](auto description) {
        QMetaObject::invokeMethod(this, [this, description] { described(description); });
    })
    , view_(new DatabaseView(context.window))
{
    collector_.setKeepLines(false);
    addAction(kParseDatabase, QStringLiteral("Parse iTunesDB"), &DatabaseViewController::showDatabaseView);
    // The window is made with the main window, hidden, so that a language file reaches it; its
    // caption grows by the path of every read.
    view_->setWindowFlag(Qt::Window);
    view_->setWindowModality(Qt::ApplicationModal);
    connect(view_, &DatabaseView::openRequested, this, &DatabaseViewController::openDatabaseFile);
    connect(view_, &DatabaseView::hidden, this, &DatabaseViewController::windowHidden);
}

DatabaseViewController::~DatabaseViewController() = default;

DatabaseView *DatabaseViewController::view() const
{
    return view_;
}

void DatabaseViewController::showDatabaseView()
{
    collector_.setKeepLines(true);
    if (!description_ && !lastRead_.isEmpty()) {
        // The last read happened while the window was hidden: describe its file now.
        describingAgain_ = true;
        read(lastRead_);
        describingAgain_ = false;
    }
    showDescription();
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void DatabaseViewController::openDatabaseFile()
{
    const QChar drive = context_.phoneDrive;
    QString path = context_.ui.pickFiles(QStringLiteral("Open DB"), QString()).value(0);
    if (path.isEmpty())
        path = !lastPath_.isEmpty() || drive.isNull() ? lastPath_ : DatabasePath(drive);
    if (path.isEmpty())
        return;
    lastPath_ = path;
    read(path);
}

void DatabaseViewController::read(const QString &path)
{
    // The window's reads only describe: the program's tables and the reader's flags stay as the
    // phone's last read left them.
    TrackStore scratch;
    const QChar drive = context_.phoneDrive;
    const iTunesDB::DatabaseReadResult result =
        iTunesDB::ReadDatabase(path, scratch, drive.isNull() ? u'E' : drive, collector_.sink());
    if (!result.ok())
        context_.ui.warn(result.error);
}

void DatabaseViewController::described(std::shared_ptr<const iTunesDB::DatabaseDescription> description)
{
    if (!describingAgain_ && view_)
        view_->setWindowTitle(view_->windowTitle() + u' ' + description->path());
    lastRead_ = description->path();
    lastPath_ = lastRead_;
    if (description->fileSize() >= 0)
        fileSize_ = description->fileSize();
    description_ = description->keepsLines() ? std::move(description) : nullptr;
    if (view_ && view_->isVisible())
        showDescription();
}

void DatabaseViewController::windowHidden()
{
    // Nothing needs the lines until the window shows again; their bytes go now.
    collector_.setKeepLines(false);
    description_.reset();
    view_->showDescription(nullptr, fileSize_);
}

void DatabaseViewController::showDescription()
{
    view_->showDescription(description_, fileSize_);
}
