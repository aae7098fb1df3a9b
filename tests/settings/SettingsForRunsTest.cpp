// The converter set and intake settings that runs take from the settings.

#include "common/TestRegistry.h"

#include "settings/SettingsForRuns.h"

#include <QTest>

class SettingsForRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachRunTakesItsSet()
    {
        Settings settings;
        // convertToFormat 1 is expected to give AAC for the default set, and convertToFormatCustom
        // 0 to give MP3 for the custom one.
        settings.convertToFormat = 1;
        settings.convertToFormatCustom = 0;
        settings.defaultConverterSet.mp3Cbr = "192";
        // aacProfile 1 is expected to come out as He, and mp3BitrateMode 1 below as Vbr.
        settings.defaultConverterSet.aacProfile = 1;
        settings.customConverterSet.mp3Cbr = "96";
        settings.customConverterSet.mp3BitrateMode = 1;
        settings.customConverterSet.mp3Mode = 7; // not in the list
        settings.aacd = "/opt/aacd";

        // The same settings give different results for the two choices, each reading its own
        // converter set.
        const EncoderSettings automatic = EncoderSettingsOf(settings, ConverterSetChoice::Default);
        QCOMPARE(automatic.targetFormat, EncoderSettings::Format::Aac);
        QCOMPARE(automatic.mp3Bitrate, QStringLiteral("192"));
        QCOMPARE(automatic.aacProfile, EncoderSettings::AacProfile::He);
        QVERIFY(!automatic.customSetOfConvertSelected);

        const EncoderSettings custom = EncoderSettingsOf(settings, ConverterSetChoice::Custom);
        QCOMPARE(custom.targetFormat, EncoderSettings::Format::Mp3);
        QCOMPARE(custom.mp3Bitrate, QStringLiteral("96"));
        QCOMPARE(custom.mp3BitrateMode, EncoderSettings::Mp3BitrateMode::Vbr);
        // The out-of-list mp3Mode 7 falls back to Auto.
        QCOMPARE(custom.mp3Mode, EncoderSettings::Mp3Mode::Auto);
        // The flag follows the choice passed, since both calls use the same settings.
        QVERIFY(custom.customSetOfConvertSelected);

        // The intake settings take the aacd path as it stands.
        QCOMPARE(IntakeSettingsOf(settings).aacd, QStringLiteral("/opt/aacd"));
    }
};

BRINDLE_TEST(SettingsForRunsTest)
#include "SettingsForRunsTest.moc"
