#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest time this thread's event loop was held up while it ran: a precise 5 ms timer
// notes the time since its last turn, so a gap longer than that is time the loop was blocked.
// Measures across every start()/stop() pair.
class LoopGapMeter
{
public:
    LoopGapMeter()
    {
        turns_.setInterval(5);
        turns_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&turns_, &QTimer::timeout, [this] {
            longestNs_ = std::max(longestNs_, sinceTurn_.nsecsElapsed());
            sinceTurn_.restart();
        });
    }

    void start()
    {
        sinceTurn_.start();
        turns_.start();
    }
    void stop() { turns_.stop(); }

    double longestMs() const { return double(longestNs_) / 1e6; }

private:
    QTimer turns_;
    QElapsedTimer sinceTurn_;
    qint64 longestNs_ = 0;
};
