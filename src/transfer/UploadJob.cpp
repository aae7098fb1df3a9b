#include "UploadJob.h"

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
    if (!settings.autoEncode || onPhone(row))
        return false;
    bool rowOk = false;
    bool maxOk = false;
    const int bitRate = row.bitRate.trimmed().toInt(&rowOk);
    const int maximum = settings.maxBitrate.trimmed().toInt(&maxOk);
    return rowOk && maxOk && bitRate > maximum;
}

QString UploadJob::wantedName(const UploadRow &row) const
{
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
    const bool aac = settings.encoder.targetFormat == EncoderSettings::Format::Aac;
    return FilePaths::ChangeExtension(wantedName(row), aac ? QStringLiteral(".m4a") : QStringLiteral(".mp3"));
}

void UploadJob::assignName(UploadRow &row) const
{
    if (onPhone(row))
        return;
    const QFileInfo source(HostPath(row.fileName));
    if (!source.isFile())
        return;
    if (!leftToConversion(row)) {
        // A file's own name the card refuses was placed under the name the card takes.
        const QString own = cardName(FilePaths::FileNamePart(row.fileName));
        const QFileInfo there(HostPath(uploadFolder() + own));
        if (there.isFile() && there.size() == source.size() && names->take(own)) {
            row.assignedName = own;
            row.alreadyThere = true;
            return;
        }
    }
    row.assignedName = names->claim(cardName(askedName(row)));
}
