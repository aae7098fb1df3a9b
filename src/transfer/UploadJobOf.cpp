/*
 * Builds the UploadJob the workers start from. It takes one UploadRow per tracklist row, then
 * seeds a name pool with the files that rows on the card already occupy in the upload folder.
 * Finally it assigns names to the rows to place, in row order.
 */
#include "UploadJobOf.h"

#include "platform/FilePaths.h"
#include "trackstore/TrackStore.h"
#include "trackstore/TrackTemplates.h"

UploadRow UploadRowOf(const TrackTable &tracks, const QStringList &allMusic, int row, const UploadSettings &settings)
{
    UploadRow r;
    // Assigns only the RowSnapshot part of the row; the upload fields are filled below.
    static_cast<RowSnapshot &>(r) = RowSnapshot::Of(tracks, row);
    r.bitRate = tracks.value(TrackColumn::BitRate, row);
    // Rows already on the phone's drive get no template name.
    if (settings.rename && !FilePaths::IsOnDrive(r.fileName, settings.phoneDrive))
        r.renamedName = BuildUploadName(tracks, allMusic, row, settings.texts);
    return r;
}

UploadJob UploadJobOf(const TrackStore &store, const UploadSettings &settings, const CardNames::Rules &rules)
{
    UploadJob job;
    job.settings = settings;

    const TrackTable &tracks = store.TrackListHolder();
    const int count = tracks.rowCount();
    QStringList taken;
    job.rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        // The first playlist's rows are passed as allMusic, which numbers the template names.
        UploadRow r = UploadRowOf(tracks, store.PlaylistRows(0), row, settings);
        // Files other rows point at keep their names.
        if (job.onPhone(r) && FilePaths::FolderPart(r.fileName).compare(job.uploadFolder(), Qt::CaseInsensitive) == 0)
            taken << FilePaths::FileNamePart(r.fileName);
        job.rows.push_back(std::move(r));
    }
    // The pool is built only after every row is scanned, so a name held by a later row also blocks
    // earlier rows.
    job.names = std::make_shared<FreeNames>(taken, rules);
    // The names of the files to place, in row order, before either worker starts.
    for (UploadRow &r : job.rows)
        job.assignName(r);
    return job;
}
