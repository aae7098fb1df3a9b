#include "MediaLibrary.h"

#include "TrackTable.h"
#include "platform/PathPresence.h"

#include <vector>

int DeleteDeadLinks(TrackTable &library)
{
    const QStringList &files = library.column(TrackColumn::FileName);
    // One listing per folder rather than one status call per row.
    PathPresence presence;
    std::vector<int> dead;
    for (qsizetype row = 0; row < files.size(); ++row) {
        if (!presence.exists(files.at(row)))
            dead.push_back(int(row));
    }
    library.removeRows(dead);
    return int(dead.size());
}

void ClearMediaLibrary(TrackTable &library)
{
    library.clearRows();
}
