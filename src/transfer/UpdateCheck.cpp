#include "UpdateCheck.h"

#include "converter/ConversionSteps.h"
#include "i18n/MessageTexts.h"
#include "phonedb/iTunesDB.h"
#include "platform/ExecutablePath.h"
#include "platform/FilePaths.h"
#include "platform/UploadPathRule.h"
#include "trackstore/TrackStore.h"
#include "transfer/UploadJob.h"

namespace UpdateCheck {

namespace {

using namespace TrackColumn;

// A program the conversion of the files of the run needs: the setting that names it and the
// first file that needs it.
struct NeededProgram
{
    QString setting; // the ENCODING key; empty for ffmpeg, which no setting names
    QString program; // the setting's value
    QString firstFile;
};

void Need(std::vector<NeededProgram> &needed, const QString &setting, const QString &program, const QString &file)
{
    for (const NeededProgram &known : needed) {
        if (known.setting == setting)
            return;
    }
    needed.push_back({setting, program, file});
}

// The programs converting `fileName` takes, as the conversion steps run them.
void NeedFor(std::vector<NeededProgram> &needed, const UploadSettings &settings, const QString &fileName)
{
    const bool aacTarget = settings.encoder.targetFormat == EncoderSettings::Format::Aac;
    const QString name = FilePaths::FileNamePart(fileName);
    if (ConversionSteps::DecodesWithFfmpeg(fileName))
        Need(needed, QString(), settings.programs.ffmpeg, name);
    else if (FilePaths::LowerExtension(fileName) != QLatin1String(".mp3"))
        Need(needed, QStringLiteral("AACD"), settings.programs.aacd, name);
    else if (aacTarget)
        Need(needed, QStringLiteral("LAME"), settings.programs.lame, name);
    if (aacTarget) {
        Need(needed, QStringLiteral("AACP"), settings.programs.aacp, name);
        // The new file's play time comes from the AAC information run.
        Need(needed, QStringLiteral("AACD"), settings.aacInfo.aacd, name);
    } else {
        Need(needed, QStringLiteral("LAME"), settings.programs.lame, name);
    }
}

} // namespace

QStringList Faults(const TrackStore &store, const UploadSettings &settings)
{
    const TrackTable &tracks = store.TrackListHolder();
    UploadJob job;
    job.settings = settings;
    job.settings.phoneDrive = settings.phoneDrive.toUpper();

    QStringList faults;
    // A folder off the card, or one the card cannot hold, would take every copied file.
    const UploadPathRule::Result upload = UploadPathRule::Check(settings.uploadPath);
    if (!upload.ok())
        faults << MsgWith(u"update_bad_upload_path", {settings.uploadPath, upload.problem});

    std::vector<bool> toConvert(size_t(tracks.rowCount()), false);
    bool toCard = false;
    std::vector<NeededProgram> needed;
    for (int row = 0; row < tracks.rowCount(); ++row) {
        UploadRow r;
        r.fileName = tracks.value(FileName, row);
        r.bitRate = tracks.value(BitRate, row);
        if (job.onPhone(r))
            continue;
        toCard = true;
        if (job.leftToConversion(r)) {
            toConvert[size_t(row)] = true;
            NeedFor(needed, settings, r.fileName);
        }
    }

    // A limit that is no number would let every file above it go onto the card unconverted.
    bool maxOk = false;
    settings.maxBitrate.trimmed().toInt(&maxOk);
    if (settings.autoEncode && toCard && !maxOk)
        faults << MsgWith(u"update_bad_max_bitrate", settings.maxBitrate);

    for (const NeededProgram &program : needed) {
        if (ExecutablePath::Exists(program.program))
            continue;
        if (program.setting.isEmpty())
            faults << MsgWith(u"update_ffmpeg_missing", {program.program, program.firstFile});
        else
            faults << MsgWith(u"update_program_missing", {program.setting, program.program, program.firstFile});
    }

    // The database build's own check, over what the new database will hold.
    const QStringList &times = tracks.column(Time);
    const QStringList &sizes = tracks.column(Size);
    const QStringList &bitRates = tracks.column(BitRate);
    const QStringList &fileNames = tracks.column(FileName);
    for (int row = 0; row < tracks.rowCount(); ++row) {
        const iTunesDB::FieldScope scope =
            toConvert[size_t(row)] ? iTunesDB::FieldScope::TimeOnly : iTunesDB::FieldScope::All;
        const QStringList values =
            iTunesDB::CheckTrackFields(row, times.at(row), sizes.at(row), bitRates.at(row), scope);
        for (const QString &value : values)
            faults << MsgWith(u"update_value_of_file", {value, fileNames.at(row)});
    }
    const QStringList &names = store.PlaylistNames();
    const TrackStore::Slots &playlistRows = store.AllPlaylistRows();
    const QString tooMany = iTunesDB::CheckPlaylistCount(names.size(), playlistRows.size());
    if (!tooMany.isEmpty())
        faults << tooMany;
    for (qsizetype i = 0; i < names.size() && i < qsizetype(playlistRows.size()); ++i) {
        const QStringList &slot = playlistRows.at(size_t(i));
        for (qsizetype k = 0; k < slot.size(); ++k) {
            const QString item = iTunesDB::CheckPlaylistItem(names.at(i), k, slot.at(k), tracks.rowCount());
            if (!item.isEmpty())
                faults << item;
        }
    }
    return faults;
}

QString Refusal(const QStringList &faults)
{
    if (faults.isEmpty())
        return {};
    return Msg(u"update_refused") + u'\r' + faults.join(u'\r');
}

} // namespace UpdateCheck
