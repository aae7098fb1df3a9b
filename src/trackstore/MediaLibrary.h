#pragma once

#include "TrackTable.h"

#include <vector>

// The media library's own commands on the MediaDB table; the caller redisplays the library
// afterwards. Adding files is FileIntake's, copying into the tracklist FileIntake's
// CopyMediaToTracklist, sorting SortMediaLibrary. User-interface thread.

// "Delete all dead links": removes every row whose FileName names nothing in the file system
// (a file or a folder); a drive that is not there or cannot be read counts as nothing. The
// other rows keep their order. Returns the number of rows removed.
int DeleteDeadLinks(TrackTable &library);
// Its two halves: the identities of the rows that name nothing (any thread, on a copy of the
// library), then their removal from the library by identity, so that rows the library gained or
// lost in between are left as they are. RemoveRowsById returns the number of rows removed.
std::vector<TrackTable::RowId> FindDeadLinks(const TrackTable &library);
int RemoveRowsById(TrackTable &library, const std::vector<TrackTable::RowId> &ids);

// "Clear": removes every row.
void ClearMediaLibrary(TrackTable &library);
