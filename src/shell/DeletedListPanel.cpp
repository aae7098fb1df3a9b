#include "shell/DeletedListPanel.h"

#include "shell/ObjectNames.h"
#include "shell/TrackTableView.h"
#include "trackstore/TrackTableModel.h"

#include <QVBoxLayout>

DeletedListPanel::DeletedListPanel(TrackTableModel *model, QWidget *parent)
    : QWidget(parent)
    , DeletedList(new TrackTableView(this))
{
    DeletedList->setObjectName(QLatin1String(ObjectNames::kDeletedList));
    DeletedList->setAccessibleName(QStringLiteral("Deleted"));
    DeletedList->setModel(model);
    DeletedList->setMinimumHeight(160);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DeletedList);
}
