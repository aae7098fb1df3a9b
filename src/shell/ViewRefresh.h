#pragma once

#include <QObject>

// The one refresh of the window (RefreshViews): every list and panel that shows tracks listens
// to `refreshed` and redisplays itself; commands call RefreshViews once when they have changed
// the store. User-interface thread only.
class ViewRefresh : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void RefreshViews() { emit refreshed(); }

signals:
    void refreshed();
};
