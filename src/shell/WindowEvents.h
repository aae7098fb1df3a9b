#pragma once

#include <QObject>

// What one feature of the window tells the others, besides the one refresh: the feature that
// acts emits, the features concerned listen, and none of them knows another. User-interface
// thread only.
class WindowEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // "Reset program" ran (also at the start of a scan): run flags go back to their start values.
    void programReset();
};
