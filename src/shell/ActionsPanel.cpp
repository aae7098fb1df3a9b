#include "ActionsPanel.h"

#include "PhoneDriveWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

ActionsPanel::ActionsPanel(QWidget *parent)
    : QWidget(parent)
    , btnScan(new QPushButton(tr("Scan mobile..."), this))
    , cbReadDB(new QCheckBox(tr("Read iTunes Database"), this))
    , cbReadFiles(new QCheckBox(tr("Read files"), this))
    , btnResetProg(new QPushButton(tr("Reset program"), this))
    , JvDriveCombo1(new PhoneDriveWidget(this))
{
    cbReadDB->setChecked(true);
    cbReadFiles->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnScan);
    layout->addWidget(cbReadDB);
    layout->addWidget(cbReadFiles);
    layout->addWidget(btnResetProg);
    layout->addWidget(JvDriveCombo1);
}
