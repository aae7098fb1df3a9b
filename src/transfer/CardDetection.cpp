#include "CardDetection.h"

#include "platform/CardLibrary.h"

namespace {

constexpr quint8 kCardAttached = 1;
constexpr quint8 kNoCard = 0;

} // namespace

CardDetection::CardDetection(CardLibrary &library, CardDetectionHost &host)
    : library_(library)
    , host_(host)
{
}

void CardDetection::tick()
{
    if (!host_.autoDetectOn())
        return;

    if (library_.connect(0) == kCardAttached) {
        host_.selectDetectedDrive(QChar(QLatin1Char(library_.disk('0'))).toUpper());
        host_.setDetectionPeriod(3 * host_.detectIntervalMs());
        if (host_.autoReadDBOn() && !latched_) {
            latched_ = true;
            host_.runAutomaticScan();
        }
    }
    // Asked again: the scan above may have taken long, and the card may be gone by now.
    if (library_.connect(0) == kNoCard) {
        host_.setDetectionPeriod(host_.detectIntervalMs());
        latched_ = false;
    }
}
