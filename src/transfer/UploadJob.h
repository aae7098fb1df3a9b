#pragma once

#include "UploadSettings.h"
#include "platform/FreeNames.h"
#include "trackstore/RowEdit.h"
#include "trackstore/RowSnapshot.h"
#include "trackstore/TrackTable.h"

#include <QChar>
#include <QString>

#include <memory>
#include <vector>

class RowFeed;

// One tracklist row as the upload workers see it.
struct UploadRow : RowSnapshot
{
    QString bitRate;
    QString renamedName; // the rename template's name for the row (BuildUploadName), with Rename on
    // The name claimed for the row's file in the upload folder when the run started (assignName);
    // empty when none was (the worker then claims one itself).
    QString assignedName;
    bool alreadyThere = false; // the file is in the upload folder under its own name already
};

// What the copy worker and the upload conversion worker of one update run share: the rows, the
// settings of the run (one snapshot) and the names taken in the upload folder.
struct UploadJob
{
    std::vector<UploadRow> rows;
    UploadSettings settings; // the run's settings, as it took them at its start
    // The names taken in the upload folder, with the folder's name rules.
    std::shared_ptr<FreeNames> names = std::make_shared<FreeNames>();
    // Rows appended to the tracklist after the start, for this worker; none when null.
    std::shared_ptr<RowFeed> appended;

    // The upload folder in drive form, with a trailing backslash: E:\mobile\audio\ .
    QString uploadFolder() const { return settings.uploadFolder(); }
    // Whether the row's file is on the phone's card.
    bool onPhone(const UploadRow &row) const;
    // Whether the conversion worker takes the row: not on the phone, and either a file the phone
    // does not play (PhonePlaysFile: FLAC, Ogg, WAV, ... whatever AutoEncode and MaxBitrate say)
    // or AutoEncode on and its BitRate above MaxBitrate (both whole numbers; a row or setting
    // that is not one is copied). Reads the start of the row's file once (the answer is kept).
    bool leftToConversion(const UploadRow &row) const;
    // Why the row is converted, for the user (the plan of a dry run); empty when it is not.
    QString conversionReason(const UploadRow &row) const;
    // The name a row asks for in the upload folder: the rename template's with Rename on, the
    // file's own name otherwise.
    QString wantedName(const UploadRow &row) const;
    // `name` as a name the upload folder takes (CardNames::CardName with the rules of `names`).
    QString cardName(const QString &name) const;
    // The name a row asks for before the card's rules: wantedName, with the target's extension
    // for a row left to conversion.
    QString askedName(const UploadRow &row) const;
    // Claims from `names` the name of a row not on the phone whose source is there (assignedName):
    // a copy row's file already in the upload folder under its own name with the same size keeps
    // that name (alreadyThere). Called for the rows in row order when a run starts, so the names
    // never depend on which worker or conversion gets to its file first; a file that fails
    // leaves its name unused.
    void assignName(UploadRow &row) const;
};
