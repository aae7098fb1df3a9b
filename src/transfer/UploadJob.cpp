/*
 * Decides for each row of an update run whether the copy worker or the conversion worker takes it,
 * why, and under which name its file lands in the upload folder. leftToConversion is the test the
 * other methods build on: conversionReason, askedName and assignName all consult it first. Names
 * come from the shared `names` pool, so the order in which assignName is called decides which row
 * gets which name.
 */
#include "UploadJob.h"

#include "i18n/MessageTexts.h"
#include "intake/AudioFormat.h"
#include "platform/CardNames.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QFileInfo>

bool UploadJob::onPhone(const UploadRow &row) const
{
    return FilePaths::IsOnDrive(row.fileName, settings.phoneDrive);
}

bool UploadJob::leftToConversion(const UploadRow &row) const
{
    if (onPhone(row))
        return false;
    if (!PhonePlaysFile(row.fileName))
        return true;
    if (!settings.autoEncode)
        return false;
    // Both numbers must parse, or the row is copied: a BitRate of "192" against a MaxBitrate of
    // "128" converts, while "VBR" or an empty setting fails toInt and returns false.
    bool rowOk = false;
    bool maxOk = false;
    const int bitRate = row.bitRate.trimmed().toInt(&rowOk);
    const int maximum = settings.maxBitrate.trimmed().toInt(&maxOk);
    return rowOk && maxOk && bitRate > maximum;
}

QString UploadJob::conversionReason(const UploadRow &row) const
{
    if (!leftToConversion(row))
        return {};
    // For a file the phone does not play, a sniffed format the phone does play means only the
    // extension is off. Otherwise the reason names the format, taken from the contents, else from
    // the extension, else the bare extension.
    if (!PhonePlaysFile(row.fileName)) {
        const AudioFormat format = SniffAudioFormat(row.fileName).format;
        if (PhonePlaysFormat(format))
            return MsgWith(u"plan_convert_name", {FilePaths::LowerExtension(row.fileName), FormatName(format)});
        const QString name = FormatName(format != AudioFormat::Unknown ? format : FormatOfExtension(row.fileName));
        return MsgWith(u"plan_convert_format", name.isEmpty() ? FilePaths::LowerExtension(row.fileName) : name);
    }
    return MsgWith(u"plan_convert_bitrate", {row.bitRate.trimmed(), settings.maxBitrate.trimmed()});
}

QString UploadJob::wantedName(const UploadRow &row) const
{
    // A blank template name falls back to the file's own name.
    if (settings.rename && !row.renamedName.trimmed().isEmpty())
        return row.renamedName;
    return FilePaths::FileNamePart(row.fileName);
}

QString UploadJob::cardName(const QString &name) const
{
    return CardNames::CardName(name, names->rules());
}

QString UploadJob::askedName(const UploadRow &row) const
{
    if (!leftToConversion(row))
        return wantedName(row);
    // For example, "song.flac" with an AAC target asks for "song.m4a", before the card's naming
    // rules are applied.
    const bool aac = settings.encoder.targetFormat == EncoderSettings::Format::Aac;
    return FilePaths::ChangeExtension(wantedName(row), aac ? QStringLiteral(".m4a") : QStringLiteral(".mp3"));
}

void UploadJob::assignName(UploadRow &row) const
{
    // Rows on the phone and rows whose source file is missing keep an empty assignedName.
    if (onPhone(row))
        return;
    const QFileInfo source(HostPath(row.fileName));
    if (!source.isFile())
        return;
    // Only a row that is copied can reuse a file already there; a converted row produces a new
    // file.
    if (!leftToConversion(row)) {
        // A file's own name the card refuses was placed under the name the card takes.
        const QString own = cardName(FilePaths::FileNamePart(row.fileName));
        const QFileInfo there(HostPath(uploadFolder() + own));
        // take runs only after the file and size checks pass, so a differing file never reserves
        // the name.
        if (there.isFile() && there.size() == source.size() && names->take(own)) {
            row.assignedName = own;
            row.alreadyThere = true;
            return;
        }
    }
    // Any other row claims a free name derived from its asked name under the card's rules.
    row.assignedName = names->claim(cardName(askedName(row)));
}
