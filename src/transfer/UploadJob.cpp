#include "UploadJob.h"

#include "platform/CardNames.h"
#include "platform/FilePaths.h"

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
