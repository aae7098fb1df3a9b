/*
 * Works out what an update run would do by replaying its decisions on a copy of the settings,
 * without writing to the card. It uses the same space sums as the start check and a job from
 * UploadJobOf whose name rules are judged without a probe file. Three passes follow the copy
 * worker's order: files already on the card, then copies against a running free-space count, then
 * conversions with estimated sizes. Results go into per-row slots, so the final list keeps
 * tracklist order.
 */
#include "UpdatePlan.h"

#include "RequiredBytes.h"
#include "UpdateDatabase.h"
#include "UploadJobOf.h"
#include "intake/AudioFormat.h"
#include "platform/CardNames.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "platform/SystemVolumes.h"
#include "trackstore/TrackStore.h"

#include <QFileInfo>

UpdatePlan UpdatePlan::Of(const TrackStore &store, const UploadSettings &settings, const DriveSpaceSource &space)
{
    UpdatePlan plan;
    UploadSettings run = settings;
    run.phoneDrive = settings.phoneDrive.toUpper();
    const QChar drive = run.phoneDrive;

    const RequiredSpace required = RequiredBytes(store.TrackListHolder(), drive, run.autoEncode, run.maxBitrate);
    const qint64 reserved = UpdateDatabase::ReservedBytes(store, drive, run.uploadPath);
    plan.neededBytes = required.bytes + reserved;
    // A negative free count turns off both size checks in the copy pass.
    plan.freeBytes = space ? space(drive) : DriveFreeBytes(drive);

    // No probe file may be made on the card, so the folder's rules are judged without one.
    const UploadJob job = UploadJobOf(store, run, CardNames::AssumedRulesOf(HostPath(run.uploadFolder())));
    const std::optional<int> limit = ConversionLimit(run.autoEncode, run.maxBitrate);

    std::vector<std::optional<File>> planned(job.rows.size());
    auto sizeOf = [](const UploadRow &row) { return QFileInfo(HostPath(row.fileName)).size(); };

    // The name the run gave the row at its start (UploadJobOf), else one claimed now.
    auto nameOf = [&job](const UploadRow &row) {
        // Every call without an assigned name claims from the shared job.names. Copy rows
        // therefore claim before conversion rows, whatever their row order.
        return row.assignedName.isEmpty() ? job.names->claim(job.cardName(job.askedName(row))) : row.assignedName;
    };

    // The copy worker's counting pass: files already there keep their names.
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const UploadRow &row = job.rows[i];
        if (job.onPhone(row) || job.leftToConversion(row) || !row.alreadyThere)
            continue;
        planned[i] = File{File::Action::Present, row.fileName, job.uploadFolder() + row.assignedName, sizeOf(row), {}};
    }

    // The copy pass, with the free space as the copy worker checks it before each file.
    qint64 free = plan.freeBytes;
    bool full = false;
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const UploadRow &row = job.rows[i];
        if (job.onPhone(row) || job.leftToConversion(row) || planned[i])
            continue;
        const qint64 size = sizeOf(row);
        // Example: free 1000, reserved 300, sizes 500 then 300. The first is copied, leaving 500;
        // for the second 500 − 300 = 200 < 300, so `full` is set and it and every later copy row
        // do not fit. A file skipped for size alone leaves `full` unset.
        const bool skipped = job.settings.checkFreeSpace && free >= 0 && free < size;
        full = full || (!skipped && free >= 0 && free - size < reserved);
        if (skipped || full) {
            planned[i] = File{File::Action::DoesNotFit, row.fileName, {}, size, {}};
            continue;
        }
        if (free >= 0)
            free -= size;
        const QString name = nameOf(row);
        planned[i] = File{File::Action::Copy, row.fileName, job.uploadFolder() + name, size, {}};
    }

    // The conversions.
    for (size_t i = 0; i < job.rows.size(); ++i) {
        const UploadRow &row = job.rows[i];
        if (!job.leftToConversion(row))
            continue;
        const QString name = nameOf(row);
        // A file the phone plays is sized under the bitrate limit; any other file is sized at the
        // forced conversion rate.
        const RowSpace space = PhonePlaysFile(row.fileName)
                                   ? RowRequiredBytes(row.time, row.size, row.bitRate, limit)
                                   : ConvertedRowBytes(row.time, row.size, ForcedConversionRate(run.maxBitrate));
        // The estimate is rounded to the nearest whole byte.
        planned[i] = File{File::Action::Convert, row.fileName, job.uploadFolder() + name, qint64(space.bytes + 0.5),
                          job.conversionReason(row)};
    }

    for (std::optional<File> &file : planned) {
        if (file)
            plan.files.push_back(std::move(*file));
    }
    return plan;
}
