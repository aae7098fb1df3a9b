#include "shell/ActionsPanel.h"

#include "shell/ObjectNames.h"
#include "shell/PhoneDriveWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

ActionsPanel::ActionsPanel(QWidget *parent)
    : QWidget(parent)
    , btnUpdateMobile(new QPushButton(tr("Update mobile..."), this))
    , btnScan(new QPushButton(tr("Scan mobile..."), this))
    , cbReadDB(new QCheckBox(tr("Read iTunes Database"), this))
    , cbReadFiles(new QCheckBox(tr("Read files"), this))
    , btnResetProg(new QPushButton(tr("Reset program"), this))
    , JvDriveCombo1(new PhoneDriveWidget(this))
{
    using namespace ObjectNames;
    btnUpdateMobile->setObjectName(QLatin1String(kUpdateMobileButton));
    btnScan->setObjectName(QLatin1String(kScanButton));
    cbReadDB->setObjectName(QLatin1String(kReadDBBox));
    cbReadFiles->setObjectName(QLatin1String(kReadFilesBox));
    btnResetProg->setObjectName(QLatin1String(kResetButton));
    JvDriveCombo1->setObjectName(QLatin1String(kDriveSelector));
    cbReadDB->setChecked(true);
    cbReadFiles->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnUpdateMobile);
    layout->addWidget(btnScan);
    layout->addWidget(cbReadDB);
    layout->addWidget(cbReadFiles);
    layout->addWidget(btnResetProg);
    layout->addWidget(JvDriveCombo1);
}
