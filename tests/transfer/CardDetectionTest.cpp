// The card-detection step with a scripted card library and a recording window.

#include "common/ScriptedCardLibrary.h"
#include "common/TestRegistry.h"

#include "transfer/CardDetection.h"

#include <QTest>

namespace {

// Stands in for the window. It records the detection period it is given and how many scans it ran,
// and it accepts a drive selection only for a letter in `offered`, as a selector would.
class RecordingHost : public CardDetectionHost
{
public:
    bool autoDetect = true;
    bool autoReadDB = true;
    int interval = 2000;
    // Starts equal to `interval`, so a test can tell an unchanged period of 2000 from the tripled
    // 6000 the detection sets while a card is in.
    int period = 2000;
    // `aLetterTheSelectorLacksKeepsTheSelection` relies on this: 'Q' is not among these letters,
    // so `selected` stays at 'F'.
    QString offered = QStringLiteral("EF"); // letters the selector lists
    QChar selected = u'F';
    int scans = 0;
    // Called inside the scan, as a timer tick that arrives while the scan lets events run.
    std::function<void()> duringScan;

    bool autoDetectOn() const override { return autoDetect; }
    bool autoReadDBOn() const override { return autoReadDB; }
    int detectIntervalMs() const override { return interval; }
    void setDetectionPeriod(int milliseconds) override { period = milliseconds; }
    void selectDetectedDrive(QChar letter) override
    {
        // A letter the selector lacks leaves the previous selection in place instead of setting a
        // drive the selector cannot show.
        if (offered.contains(letter))
            selected = letter;
    }
    void runAutomaticScan() override
    {
        ++scans;
        // Runs a tick from inside the scan, so a test can check that a tick arriving during the
        // scan starts no second scan.
        if (duringScan)
            duringScan();
    }
};

} // namespace

class CardDetectionTest : public QObject
{
    Q_OBJECT

    ScriptedCardLibrary library_;
    RecordingHost host_;

private slots:
    void init()
    {
        // Both are reset before each test so that one test's attached card, recorded calls, scan
        // count or `duringScan` lambda cannot leak into the next. The lambda holds a reference to
        // a `detection` that no longer exists.
        library_ = ScriptedCardLibrary();
        host_ = RecordingHost();
    }

    void autoDetectOffCallsNothing()
    {
        host_.autoDetect = false;
        library_.attach('E');
        CardDetection detection(library_, host_);
        // With automatic detection off, the tick must not touch the card library or the window at
        // all.
        detection.tick();
        QVERIFY(library_.calls.isEmpty());
        QCOMPARE(host_.scans, 0);
    }

    void oneScanPerInsertion()
    {
        CardDetection detection(library_, host_);
        detection.tick();
        // With no card, a tick makes two `connect(0)` calls, asks no disk, and leaves the period
        // at the 2000 ms interval.
        QCOMPARE(library_.calls, QStringList({"connect(0)", "connect(0)"}));
        QCOMPARE(host_.period, 2000);

        // Attached in lower case, yet 'E' is expected to be selected, so the letter is upper-cased
        // before selection.
        library_.attach('e');
        library_.calls.clear();
        detection.tick();
        QCOMPARE(library_.calls, QStringList({"connect(0)", "disk(0)", "connect(0)"}));
        QCOMPARE(host_.selected, QChar(u'E'));
        QCOMPARE(host_.period, 6000);
        QCOMPARE(host_.scans, 1);
        QVERIFY(detection.latched());

        // The card stays: its drive is selected again, the period stays tripled, no new scan.
        host_.selected = u'F';
        detection.tick();
        QCOMPARE(host_.selected, QChar(u'E'));
        QCOMPARE(host_.period, 6000);
        QCOMPARE(host_.scans, 1);

        // Removing the card clears the latch and brings the period back from 6000 to the 2000 ms
        // interval, so the next insertion counts as new.
        library_.remove();
        detection.tick();
        QCOMPARE(host_.period, 2000);
        QVERIFY(!detection.latched());

        library_.attach('E');
        detection.tick();
        QCOMPARE(host_.scans, 2);
    }

    void ticksDuringTheScanStartNothing()
    {
        CardDetection detection(library_, host_);
        // The nested tick runs while `scans` is already 1. It must neither scan again nor recurse,
        // or the count would be higher than 1.
        host_.duringScan = [&] { detection.tick(); };
        library_.attach('E');
        detection.tick();
        QCOMPARE(host_.scans, 1);
    }

    void autoReadOffSelectsWithoutScanning()
    {
        // With reading off, the drive is still selected, but the detection does not latch. That is
        // why switching reading on later makes the next tick scan the card that is already in.
        host_.autoReadDB = false;
        library_.attach('E');
        CardDetection detection(library_, host_);
        detection.tick();
        QCOMPARE(host_.selected, QChar(u'E'));
        QCOMPARE(host_.scans, 0);
        QVERIFY(!detection.latched());

        // Turned on while the card is in: the next tick scans.
        host_.autoReadDB = true;
        detection.tick();
        QCOMPARE(host_.scans, 1);
    }

    void answerTwoMeansNeither()
    {
        library_.attach('E');
        CardDetection detection(library_, host_);
        detection.tick();
        QCOMPARE(host_.period, 6000);

        // A connect answer of 2 counts as neither card present nor card gone. The selection, the
        // 6000 period and the latch all stay as they were.
        library_.connectResult = 2;
        library_.calls.clear();
        host_.selected = u'F';
        detection.tick();
        QCOMPARE(library_.calls, QStringList({"connect(0)", "connect(0)"}));
        QCOMPARE(host_.selected, QChar(u'F'));
        QCOMPARE(host_.period, 6000);
        QVERIFY(detection.latched());
    }

    void aLetterTheSelectorLacksKeepsTheSelection()
    {
        library_.attach('Q');
        CardDetection detection(library_, host_);
        detection.tick();
        QCOMPARE(host_.selected, QChar(u'F'));
        // The scan runs even though the selection was refused.
        QCOMPARE(host_.scans, 1); // the scan then works on the drive selected before
    }
};

BRINDLE_TEST(CardDetectionTest)
#include "CardDetectionTest.moc"
