#pragma once

#include "UploadJob.h"
#include "UploadSettings.h"
#include "platform/CardNames.h"

#include <QStringList>

class TrackStore;
class TrackTable;

// The snapshot an update run's workers start from, built the same way for the run itself and for
// a plan of it (brindle-db update --dry-run), so that both give every file the same card name.
// User-interface thread (reads the track store).

// One tracklist row as the workers see it; with Rename on, a row that is not on the card gets the
// rename template's name, numbered by `allMusic`.
UploadRow UploadRowOf(const TrackTable &tracks, const QStringList &allMusic, int row, const UploadSettings &settings);

// Every tracklist row, the run's settings, and the names taken in the upload folder (files that
// rows on the card point at) under the folder's `rules`; each row to place has its name assigned
// (UploadJob::assignName), in row order.
UploadJob UploadJobOf(const TrackStore &store, const UploadSettings &settings, const CardNames::Rules &rules);
