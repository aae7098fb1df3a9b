#include "MediaLibrary.h"

#include "TrackTable.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

#include <vector>

int DeleteDeadLinks(TrackTable &library)
{
    const QStringList &files = library.column(TrackColumn::FileName);
    std::vector<int> dead;
    for (qsizetype row = 0; row < files.size(); ++row) {
        const QString host = HostPath(files.at(row));
        if (host.isEmpty() || !QFileInfo::exists(host))
            dead.push_back(int(row));
    }
    library.removeRows(dead);
    return int(dead.size());
}

void ClearMediaLibrary(TrackTable &library)
{
    library.clearRows();
}
