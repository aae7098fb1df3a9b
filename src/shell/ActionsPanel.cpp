#include "shell/ActionsPanel.h"

#include "i18n/MessageTexts.h"
#include "shell/LanguageLoader.h"
#include "shell/ObjectNames.h"
#include "shell/PhoneDriveWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ActionsPanel::ActionsPanel(QWidget *parent)
    : QWidget(parent)
    , btnUpdateMobile(new QPushButton(QStringLiteral("Update mobile..."), this))
    , btnScan(new QPushButton(QStringLiteral("Scan mobile..."), this))
    , cbReadDB(new QCheckBox(QStringLiteral("Read iTunes Database"), this))
    , cbReadFiles(new QCheckBox(QStringLiteral("Read files"), this))
    , btnResetProg(new QPushButton(QStringLiteral("Reset program"), this))
    , driveLabel_(new QLabel(Msg(u"phone_drive_label"), this))
    , JvDriveCombo1(new PhoneDriveWidget(this))
{
    using namespace ObjectNames;
    btnUpdateMobile->setObjectName(QLatin1String(kUpdateMobileButton));
    btnScan->setObjectName(QLatin1String(kScanButton));
    cbReadDB->setObjectName(QLatin1String(kReadDBBox));
    cbReadFiles->setObjectName(QLatin1String(kReadFilesBox));
    btnResetProg->setObjectName(QLatin1String(kResetButton));
    JvDriveCombo1->setObjectName(QLatin1String(kDriveSelector));
    driveLabel_->setObjectName(QLatin1String(kDriveSelectorLabel));
    LanguageLoader::ShowMessageText(driveLabel_, QStringLiteral("phone_drive_label"));
    // Assistive technology names the selector by its label, not by the drive it shows.
    driveLabel_->setBuddy(JvDriveCombo1);
    cbReadDB->setChecked(true);
    cbReadFiles->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnUpdateMobile);
    layout->addWidget(btnScan);
    layout->addWidget(cbReadDB);
    layout->addWidget(cbReadFiles);
    layout->addWidget(btnResetProg);
    layout->addWidget(driveLabel_);
    layout->addWidget(JvDriveCombo1);
}

void ActionsPanel::setDriveSelectorVisible(bool visible)
{
    driveLabel_->setVisible(visible);
    JvDriveCombo1->setVisible(visible);
}
