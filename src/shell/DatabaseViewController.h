#pragma once

#include "phonedb/DatabaseDescription.h"
#include "shell/FeatureController.h"

#include <QPointer>

#include <memory>

class DatabaseView;

// The database diagnostic view: "Tools" -> "Parse iTunesDB" and its window. Every read of a
// database that is given readSink() (the phone's reads, the window's own "Open DB") leaves its
// description here; the window shows the last one, its caption names every file read.
class DatabaseViewController : public FeatureController
{
    Q_OBJECT

public:
    explicit DatabaseViewController(const WindowContext &context, QObject *parent = nullptr);
    ~DatabaseViewController() override;

    // The sink that every read of a database gets, so that the view describes it.
    const iTunesDB::DatabaseReadSink *readSink() const { return collector_.sink(); }
    // The description of the last read; null before the first.
    const std::shared_ptr<const iTunesDB::DatabaseDescription> &description() const { return description_; }
    // The window once "Parse iTunesDB" has made it; null before.
    DatabaseView *view() const;

    // Command handlers.
    void ParseiTunesDB1Click();
    void Button1Click();

private:
    void described(std::shared_ptr<const iTunesDB::DatabaseDescription> description);
    void showDescription();

    iTunesDB::DescriptionCollector collector_;
    std::shared_ptr<const iTunesDB::DatabaseDescription> description_;
    QString caption_;
    QString lastPath_; // the file "Open DB" reads when its dialog is cancelled
    qint64 fileSize_ = 0;
    QPointer<DatabaseView> view_;
};
