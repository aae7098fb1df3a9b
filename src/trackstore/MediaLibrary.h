#pragma once

class TrackTable;

// The media library's own commands on the MediaDB table; the caller redisplays the library
// afterwards. Adding files is FileIntake's, copying into the tracklist FileIntake's
// CopyMediaToTracklist, sorting SortMediaLibrary. User-interface thread.

// "Delete all dead links": removes every row whose FileName names nothing in the file system
// (a file or a folder); a drive that is not there or cannot be read counts as nothing. The
// other rows keep their order. Returns the number of rows removed.
int DeleteDeadLinks(TrackTable &library);

// "Clear": removes every row.
void ClearMediaLibrary(TrackTable &library);
