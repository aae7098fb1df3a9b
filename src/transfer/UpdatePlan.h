#pragma once

#include "ThreadCopy.h"
#include "UploadSettings.h"

#include <QString>

#include <vector>

class TrackStore;

// What an update run would do with the tracklist as it is, worked out without touching the card:
// for every file still to go onto it, whether it would be copied, converted, found there already
// or left out for want of room, and the card name it would get. The names come from the run's
// own snapshot and name rules (UploadJobOf, FreeNames), which assigns them in row order as the
// run does at its start. The room is an
// estimate: the copy worker measures the card as it goes, while conversions also fill it.
// User-interface thread (reads the track store).
struct UpdatePlan
{
    struct File
    {
        enum class Action { Copy, Convert, Present, DoesNotFit };
        Action action = Action::Copy;
        QString source;   // program path of the computer file
        QString cardPath; // drive form; empty for DoesNotFit
        qint64 bytes = 0; // the source's size, or the estimate of the converted file
        QString reason;   // why a file is converted, for the user; empty otherwise
    };

    std::vector<File> files; // in tracklist order
    qint64 neededBytes = 0;  // what the space check compares: RequiredBytes and room for the database
    qint64 freeBytes = -1;   // the card's free space; -1 when it cannot be measured

    // Whether the space check would pass without asking.
    bool fits() const { return freeBytes < 0 || neededBytes <= freeBytes; }

    // `space` gives the card's free bytes (DriveFreeBytes when empty).
    static UpdatePlan Of(const TrackStore &store, const UploadSettings &settings, const DriveSpaceSource &space = {});
};
