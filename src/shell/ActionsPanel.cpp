/*
 * Builds the Actions side panel top to bottom: the update and scan buttons, the two read check
 * boxes, the reset button, and the phone-drive selector under its label. The panel only creates,
 * names and exposes its controls. The window connects the commands through the getters.
 * setUpdateAction lends the update button an action that the window owns, and
 * setDriveSelectorVisible shows or hides the selector and its caption as one.
 */
#include "shell/ActionsPanel.h"

#include "i18n/MessageTexts.h"
#include "shell/LanguageLoader.h"
#include "shell/ObjectNames.h"
#include "shell/PhoneDriveWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ActionsPanel::ActionsPanel(QWidget *parent)
    : QWidget(parent)
    , updateButton_(new QPushButton(QStringLiteral("Update mobile..."), this))
    , scanButton_(new QPushButton(QStringLiteral("Scan mobile..."), this))
    , readDatabaseBox_(new QCheckBox(QStringLiteral("Read iTunes Database"), this))
    , readFilesBox_(new QCheckBox(QStringLiteral("Read files"), this))
    , resetButton_(new QPushButton(QStringLiteral("Reset program"), this))
    , driveLabel_(new QLabel(Msg(u"phone_drive_label"), this))
    , driveSelector_(new PhoneDriveWidget(this))
{
    using namespace ObjectNames;
    updateButton_->setObjectName(QLatin1String(kUpdateMobileButton));
    scanButton_->setObjectName(QLatin1String(kScanButton));
    readDatabaseBox_->setObjectName(QLatin1String(kReadDBBox));
    readFilesBox_->setObjectName(QLatin1String(kReadFilesBox));
    resetButton_->setObjectName(QLatin1String(kResetButton));
    driveSelector_->setObjectName(QLatin1String(kDriveSelector));
    driveLabel_->setObjectName(QLatin1String(kDriveSelectorLabel));
    // Passes the same message key the label was created from, so a loaded language file can
    // replace the drive label's text along with the other message texts.
    LanguageLoader::ShowMessageText(driveLabel_, QStringLiteral("phone_drive_label"));
    // Assistive technology names the selector by its label, not by the drive it shows.
    driveLabel_->setBuddy(driveSelector_);
    // Both read boxes start checked, so a scan reads both the database and the files until the
    // user unticks one.
    readDatabaseBox_->setChecked(true);
    readFilesBox_->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    // The panel adds no margins of its own and sits flush inside whatever contains it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(updateButton_);
    layout->addWidget(scanButton_);
    layout->addWidget(readDatabaseBox_);
    layout->addWidget(readFilesBox_);
    layout->addWidget(resetButton_);
    layout->addWidget(driveLabel_);
    layout->addWidget(driveSelector_);
}

void ActionsPanel::setDriveSelectorVisible(bool visible)
{
    // The label and the selector change together, so no caption is left naming a hidden control.
    driveLabel_->setVisible(visible);
    driveSelector_->setVisible(visible);
}

void ActionsPanel::setUpdateAction(QAction *action)
{
    // A click triggers the action. The action's enabledChanged keeps the button's enabled state in
    // step. Each call adds another pair of connections.
    connect(updateButton_, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, updateButton_, &QPushButton::setEnabled);
    // enabledChanged reports only later changes, so the current state is copied once here. Without
    // this, an action that starts disabled would leave the button enabled.
    updateButton_->setEnabled(action->isEnabled());
}
