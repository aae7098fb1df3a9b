#pragma once

#include <QChar>

class CardLibrary;

// What card detection needs from the phone feature that runs it: the detection settings, its
// own timer's period, the phone-drive selector and the scan command. These belong to that
// feature, not to the window around a run, so they are not part of the Ui port; detection
// itself changes neither the track list nor the panels.
class CardDetectionHost
{
public:
    virtual ~CardDetectionHost() = default;

    virtual bool autoDetectOn() const = 0;
    virtual bool autoReadDBOn() const = 0;
    // The detection period in effect (the interval setting as a whole number).
    virtual int detectIntervalMs() const = 0;
    virtual void setDetectionPeriod(int milliseconds) = 0;
    // Selects the card's drive in the phone-drive selector when the selector offers it.
    virtual void selectDetectedDrive(QChar letter) = 0;
    // Runs "Scan mobile..." and, once it has returned, collapses the side panels.
    virtual void runAutomaticScan() = 0;
};

// One tick of the card-detection timer: asks the card library whether a card is attached,
// follows its drive, slows the timer down while it stays, and scans each new insertion once.
// The latch is set before the scan starts, so ticks that arrive while the scan lets events
// run find it set and start nothing; it is cleared once the card is seen to be gone.
// User-interface thread only.
class CardDetection
{
public:
    CardDetection(CardLibrary &library, CardDetectionHost &host);

    void tick();
    bool latched() const { return latched_; }

private:
    CardLibrary &library_;
    CardDetectionHost &host_;
    bool latched_ = false;
};
