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
    , collector_([this](auto description) { described(std::move(description)); })
    , caption_(DatabaseView::tr("BD decoder"))
{
    addAction(kParseDatabase, tr("Parse iTunesDB"), &DatabaseViewController::ParseiTunesDB1Click);
}

DatabaseViewController::~DatabaseViewController() = default;

DatabaseView *DatabaseViewController::view() const
{
    return view_;
}

void DatabaseViewController::ParseiTunesDB1Click()
{
    if (!view_) {
        view_ = new DatabaseView(context_.window);
        view_->setWindowFlag(Qt::Window);
        view_->setWindowModality(Qt::ApplicationModal);
        connect(view_, &DatabaseView::openRequested, this, &DatabaseViewController::Button1Click);
        showDescription();
    }
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void DatabaseViewController::Button1Click()
{
    const QChar drive = context_.phoneDrive ? context_.phoneDrive() : QChar();
    QString path = context_.ui.pickFiles(DatabaseView::tr("Open DB"), QString()).value(0);
    if (path.isEmpty())
        path = !lastPath_.isEmpty() || drive.isNull() ? lastPath_ : DatabasePath(drive);
    if (path.isEmpty())
        return;
    lastPath_ = path;
    // The window's reads only describe: the program's tables and the reader's flags stay as the
    // phone's last read left them.
    TrackStore scratch;
    const iTunesDB::DatabaseReadResult read =
        iTunesDB::ReadDatabase(path, scratch, drive.isNull() ? u'E' : drive, collector_.sink());
    if (!read.ok())
        context_.ui.warn(read.error);
}

void DatabaseViewController::described(std::shared_ptr<const iTunesDB::DatabaseDescription> description)
{
    caption_ += u' ' + description->path();
    lastPath_ = description->path();
    if (description->fileSize() >= 0)
        fileSize_ = description->fileSize();
    description_ = std::move(description);
    if (view_)
        showDescription();
}

void DatabaseViewController::showDescription()
{
    view_->setCaption(caption_);
    view_->showDescription(description_, fileSize_);
}
