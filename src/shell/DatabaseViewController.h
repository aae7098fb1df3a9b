#pragma once

#include "phonedb/DatabaseDescription.h"
#include "shell/FeatureController.h"

#include <QPointer>

#include <memory>

class DatabaseView;

// The database diagnostic view: "Tools" -> "Parse iTunesDB" and its window. Every read of a
// database that is given readSink() (the phone's reads, the window's own "Open DB") grows the
// window's caption by its path and sets the size shown. Lines are kept only while the window
// is shown: a read while it is hidden costs the reader nothing, and showing the window
// describes the file of the last read then.
class DatabaseViewController : public FeatureController
{
    Q_OBJECT

public:
    explicit DatabaseViewController(const WindowContext &context, QObject *parent = nullptr);
    ~DatabaseViewController() override;

    // The sink that every read of a database gets, so that the view describes it.
    const iTunesDB::DatabaseReadSink *readSink() const { return collector_.sink(); }
    // The description the window shows; null while it is hidden and before the first read.
    const std::shared_ptr<const iTunesDB::DatabaseDescription> &description() const { return description_; }
    // The window ("FormDecrypt"), made hidden with the controller.
    DatabaseView *view() const;

    // "Parse iTunesDB": shows the window with the description of the last database read.
    void showDatabaseView();
    // The window's open button: describes a database file the user picks.
    void openDatabaseFile();

private:
    void read(const QString &path);
    void described(std::shared_ptr<const iTunesDB::DatabaseDescription> description);
    void windowHidden();
    void showDescription();

    iTunesDB::DescriptionCollector collector_;
    std::shared_ptr<const iTunesDB::DatabaseDescription> description_;
    QString lastRead_; // the file of the last read
    QString lastPath_; // the file "Open DB" reads when its dialog is cancelled
    qint64 fileSize_ = 0;
    bool describingAgain_ = false;
    QPointer<DatabaseView> view_;
};
