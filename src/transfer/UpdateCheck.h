#pragma once

#include "UploadSettings.h"

#include <QString>
#include <QStringList>

class TrackStore;

// The checks an update run passes before it copies anything, whoever starts it (the window's
// update command, queue processing): each names what would make the run copy files and then
// convert them wrongly or write no database. User-interface thread (it reads the track store).
namespace UpdateCheck {

// Everything that refuses the run, one text per fault, in this order: an upload path that the
// upload path rule refuses (one that leads off the card or names a folder the card refuses); a
// MaxBitrate that is not a whole number while AutoEncode is on and a row is to go onto the card;
// an encoder program that a row to convert needs and that cannot be found; every value the new
// database cannot hold (the rows' Time, Size and BitRate, only Time for a row to convert, whose
// Size and BitRate the conversion rewrites; every playlist item). Empty when the run may start.
QStringList Faults(const TrackStore &store, const UploadSettings &settings);

// The message that refuses the run for `faults`, or empty when there are none.
QString Refusal(const QStringList &faults);

} // namespace UpdateCheck
