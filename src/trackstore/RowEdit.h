#pragma once

#include "trackstore/TrackTable.h"

#include <QString>

// A change a worker made to one row; the user-interface thread applies it to the row that
// carries `id`, wherever rows added meanwhile have put it.
struct RowEdit
{
    enum class Kind {
        Repoint,       // FileName := fileName
        Converted,     // FileName, Size and BitRate
        MoveToDeleted, // the row goes to the deleted list (no space for it)
    };
    Kind kind = Kind::Repoint;
    TrackTable::RowId id = 0;
    QString fileName;
    QString size;
    QString bitRate;
};
