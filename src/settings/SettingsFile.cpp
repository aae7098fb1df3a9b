/*
 * Reads and writes the settings file through IniFile with two key tables, one for Settings and one
 * for ConverterSet, so load, save and reset walk the same lists. Each Key binds a section and name
 * to a member pointer held in a variant. ReadKey and WriteKey visit that variant and pick the
 * bool, int or string accessor by the member's type at compile time. The converter table is walked
 * twice, once with its own sections and once with CustomSection's. FirstRun sits outside the
 * tables and is handled by LoadSettings and SaveSettings.
 */
#include "settings/SettingsFile.h"

#include "i18n/LanguageFiles.h"
#include "i18n/MessageTexts.h"
#include "platform/IniFile.h"
#include "settings/ActiveUploadPath.h"
#include "settings/SettingsKeys.h"

#include <QFile>

#include <variant>

namespace {

using namespace SettingsKeys;

// A key of the settings file and the member that holds it. Whole-number keys whose member is
// text (the detection interval, shown in a text box) are read and written by the int rules.
template <typename Record> struct Key
{
    using Member = std::variant<bool Record::*, int Record::*, QString Record::*>;
    QLatin1String section;
    QLatin1String name;
    Member member;
    // Set for text members the file stores as integers; it switches ReadKey and WriteKey to the
    // int accessors.
    bool wholeNumberText = false;
};

// Every key of the main sections in the order they are written. ShowTracksAs is written after
// the INTERFACE keys but lives in SETTINGS; Language and FirstRun are handled on their own.
const std::vector<Key<Settings>> &MainKeys()
{
    // Built once on first call; the vector order is the order in which the keys are read and
    // written.
    static const std::vector<Key<Settings>> keys = {
        {kSettings, kCheckFreeSpace, &Settings::checkFreeSpace},
        {kSettings, kAutoDetect, &Settings::autoDetect},
        {kSettings, kOnlyRemovableDevices, &Settings::onlyRemovableDevices},
        {kSettings, kUploadPath, &Settings::uploadPath},
        {kSettings, kTransFlashDetectInterval, &Settings::transFlashDetectInterval, true},
        {kSettings, kAutoReadDB, &Settings::autoReadDB},
        {kSettings, kRename, &Settings::rename},
        {kSettings, kRenameTo, &Settings::renameTo},
        {kSettings, kReadDB, &Settings::readDB},
        {kSettings, kReadFiles, &Settings::readFiles},
        {kInterface, kShowPanel, &Settings::showPanel},
        {kInterface, kLanguage, &Settings::language},
        {kInterface, kInfoHints, &Settings::infoHints},
        {kInterface, kInfoHintsShowAfter, &Settings::infoHintsShowAfter},
        {kInterface, kInfoHintsHideAfter, &Settings::infoHintsHideAfter},
        {kInterface, kMultiLinePlaylist, &Settings::multiLinePlaylist},
        {kSettings, kShowTracksAs, &Settings::showTracksAs},
        {kSettings, kConvertOtherFormats, &Settings::convertOtherFormats},
        {kEncoding, kLame, &Settings::lame},
        {kEncoding, kAacd, &Settings::aacd},
        {kEncoding, kAacp, &Settings::aacp},
        {kEncoding, kMaxBitrate, &Settings::maxBitrate},
        {kEncoding, kAutoEncode, &Settings::autoEncode},
        {kEncoding, kConvertToFormat, &Settings::convertToFormat},
        {kEncoding, kConvertToFormatCustom, &Settings::convertToFormatCustom},
        {kEncoding, kCustomConvert, &Settings::customConvert},
        {kEncoding, kCustomReplace, &Settings::customReplace},
        {kEncoding, kParallelConversions, &Settings::parallelConversions},
    };
    return keys;
}

// The keys of one converter set; `section` is kAac or kMp3 here and becomes the CUSTOM
// section for the custom set.
const std::vector<Key<ConverterSet>> &ConverterKeys()
{
    static const std::vector<Key<ConverterSet>> keys = {
        {kAac, kExtention, &ConverterSet::aacExtention},
        {kAac, kQuality, &ConverterSet::aacQuality},
        {kAac, kBitrateMode, &ConverterSet::aacBitrateMode},
        {kAac, kCbr, &ConverterSet::aacCbr},
        {kAac, kVbr, &ConverterSet::aacVbr},
        {kAac, kMode, &ConverterSet::aacMode},
        {kAac, kProfile, &ConverterSet::aacProfile},
        {kAac, kWriteTags, &ConverterSet::aacWriteTags},
        {kMp3, kBitrateMode, &ConverterSet::mp3BitrateMode},
        {kMp3, kQuality, &ConverterSet::mp3Quality},
        {kMp3, kCbr, &ConverterSet::mp3Cbr},
        {kMp3, kVbrMin, &ConverterSet::mp3VbrMin},
        {kMp3, kVbrMax, &ConverterSet::mp3VbrMax},
        {kMp3, kMode, &ConverterSet::mp3Mode},
    };
    return keys;
}

QString CustomSection(QLatin1String section)
{
    // Any section other than kAac maps to MP3 CUSTOM, which covers the two sections ConverterKeys
    // uses.
    return section == kAac ? QString(kAacCustom) : QString(kMp3Custom);
}

template <typename Record>
void ReadKey(const IniFile &ini, const QString &section, const Key<Record> &key, Record &record, const Record &defaults)
{
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(record.*member)>;
            // if constexpr drops the branches that do not fit the member's type, so each instance
            // of the lambda compiles only its own accessor.
            if constexpr (std::is_same_v<Value, bool>) {
                record.*member = ini.readBool(section, key.name, defaults.*member);
            } else if constexpr (std::is_same_v<Value, int>) {
                record.*member = ini.readInt(section, key.name, defaults.*member);
            } else if (key.wholeNumberText) {
                // The default text becomes the int fallback; for TransFlashDetectInterval "2000"
                // gives 2000, so a missing key reads back as "2000".
                const int fallback = (defaults.*member).toInt();
                record.*member = QString::number(ini.readInt(section, key.name, fallback));
            } else {
                record.*member = ini.readString(section, key.name, defaults.*member);
            }
        },
        key.member);
}

template <typename Record>
void WriteKey(IniFile &ini, const QString &section, const Key<Record> &key, const Record &record,
              const Record &defaults)
{
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<Value, bool>) {
                ini.writeBool(section, key.name, record.*member);
            } else if constexpr (std::is_same_v<Value, int>) {
                ini.writeInt(section, key.name, record.*member);
            } else if (key.wholeNumberText) {
                // The box may hold any text; the file gets the whole number in effect.
                bool ok = false;
                // Example: " 1500 " writes 1500, and "fast" writes the default 2000.
                const int value = (record.*member).trimmed().toInt(&ok);
                ini.writeInt(section, key.name, ok ? value : (defaults.*member).toInt());
            } else {
                ini.writeString(section, key.name, record.*member);
            }
        },
        key.member);
}

void ReadConverterSet(const IniFile &ini, bool custom, ConverterSet &set)
{
    // One default-constructed set serves as the fallback for both sets, since they share the same
    // defaults.
    const ConverterSet defaults;
    for (const auto &key : ConverterKeys())
        ReadKey(ini, custom ? CustomSection(key.section) : QString(key.section), key, set, defaults);
}

void WriteConverterSet(IniFile &ini, bool custom, const ConverterSet &set)
{
    const ConverterSet defaults;
    for (const auto &key : ConverterKeys())
        WriteKey(ini, custom ? CustomSection(key.section) : QString(key.section), key, set, defaults);
}

} // namespace

QString LoadSettings(Settings &settings, const ProgramPaths &paths, const OpenFileFunction &openFile)
{
    IniFile ini(paths.settingsFile());
    // The load result is not tested here; a read failure shows up in ini.error() at the end, and
    // the reads then yield the defaults.
    ini.load();
    // DefaultSettings supplies the fallbacks, so encoder paths missing from the file get the
    // folder-dependent defaults instead of empty text.
    const Settings defaults = DefaultSettings(paths);
    for (const auto &key : MainKeys())
        ReadKey(ini, QString(key.section), key, settings, defaults);
    // Read on its own with a default of true, so a file without the key counts as a first run.
    settings.firstRun = ini.readBool(kSettings, kFirstRun, true);
    ReadConverterSet(ini, false, settings.defaultConverterSet);
    ReadConverterSet(ini, true, settings.customConverterSet);
    // Runs after the table read, so it gets the UploadPath taken from the file.
    SetActiveUploadPath(settings.uploadPath);

    // The list is rebuilt from both folders first; Select then gets it together with the stored
    // language name, and its result replaces the setting.
    settings.languages = LanguageFiles::Find(paths.programFolder, paths.installFolder);
    settings.language = LanguageFiles::Select(settings.languages, settings.language);

    // Runs last, so discovery works on the fully loaded settings.
    if (settings.firstRun)
        DiscoverEncoders(settings, paths, openFile);
    return ini.error();
}

bool SaveSettings(const Settings &settings, const ProgramPaths &paths, QString *error)
{
    IniFile ini(paths.settingsFile());
    ini.load();
    const Settings defaults = DefaultSettings(paths);
    for (const auto &key : MainKeys()) {
        WriteKey(ini, QString(key.section), key, settings, defaults);
        // FirstRun is written right after ReadFiles, keeping it among the SETTINGS keys in order,
        // and always as false so the next LoadSettings skips DiscoverEncoders.
        if (key.name == kReadFiles)
            ini.writeBool(kSettings, kFirstRun, false);
    }
    WriteConverterSet(ini, false, settings.defaultConverterSet);
    WriteConverterSet(ini, true, settings.customConverterSet);
    // The file is only written at save; on failure the caller gets ini.error() only when it passed
    // an error pointer.
    if (ini.save())
        return true;
    if (error)
        *error = ini.error();
    return false;
}

QString ResetSettings(Settings &settings, const ProgramPaths &paths, const OpenFileFunction &openFile)
{
    QString problem;
    IniFile ini(paths.settingsFile());
    // A file that cannot be loaded is left untouched; problem stays empty and the result is
    // LoadSettings' own error.
    if (ini.load()) {
        for (const QLatin1String section : {kSettings, kInterface, kEncoding, kAac, kMp3, kAacCustom, kMp3Custom})
            ini.removeSection(section);
        // The file counts as empty only when no section and no non-whitespace bytes remain, so a
        // file still holding comments or [DRIVES] is kept.
        const bool empty = ini.sections().isEmpty() && ini.toBytes().trimmed().isEmpty();
        // An empty file is deleted, and a missing one counts as done; otherwise the remaining
        // content is saved back.
        const bool done = empty ? (!QFile::exists(ini.path()) || QFile::remove(ini.path())) : ini.save();
        if (!done)
            problem = empty ? MsgWith(u"cannot_delete", ini.path()) : ini.error();
    }
    // Starting from a fresh Settings lets LoadSettings begin from the in-class defaults. When the
    // sections were removed, FirstRun reads true again, so the reload also runs DiscoverEncoders.
    settings = Settings();
    const QString loadProblem = LoadSettings(settings, paths, openFile);
    // A problem changing the file takes precedence over one from the reload.
    return problem.isEmpty() ? loadProblem : problem;
}
