/*
 * Lays the deleted list out alone, without margins, so it fills the panel, and gives it the model
 * it is handed.
 */
#include "shell/DeletedListPanel.h"

#include "shell/ObjectNames.h"
#include "shell/TrackTableView.h"
#include "trackstore/TrackTableModel.h"

#include <QVBoxLayout>

DeletedListPanel::DeletedListPanel(TrackTableModel *model, QWidget *parent)
    : QWidget(parent)
    , list_(new TrackTableView(this))
{
    list_->setObjectName(QLatin1String(ObjectNames::kDeletedList));
    list_->setAccessibleName(QStringLiteral("Deleted"));
    list_->setModel(model);
    // Keeps the list tall enough to use when the side panel is short.
    list_->setMinimumHeight(160);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}
