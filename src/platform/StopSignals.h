#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP (a terminal closed, a session ended, a service stopped) into a
// signal on the user-interface thread: the handler only writes the signal's number into a pipe,
// and a socket notifier reads it from there in the event loop, where runs can be aborted and
// files written safely. While an object exists, these signals no longer end the program by
// themselves. One object at a time; on systems without these signals it does nothing.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // The first signal that arrived; 0 while none has.
    int received() const { return received_; }

    // The exit status of a program ended by `signal`: 128 + its number (130 for SIGINT, 143 for
    // SIGTERM, 129 for SIGHUP).
    static int ExitStatus(int signal) { return 128 + signal; }

signals:
    // Sent on the user-interface thread for each signal that arrives.
    void stopRequested(int signal);

private:
    void readPipe();

    QSocketNotifier *notifier_ = nullptr;
    int received_ = 0;
};
