#pragma once

#include <QWidget>

class PhoneDriveWidget;
class QCheckBox;
class QLabel;
class QPushButton;

// The contents of the "Actions" side panel: the phone commands, the two check boxes that say
// what a scan reads, and the phone-drive selector.
class ActionsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ActionsPanel(QWidget *parent = nullptr);

    QPushButton *updateButton() const { return btnUpdateMobile; }
    QPushButton *scanButton() const { return btnScan; }
    QPushButton *resetButton() const { return btnResetProg; }
    QCheckBox *readDatabaseBox() const { return cbReadDB; }
    QCheckBox *readFilesBox() const { return cbReadFiles; }
    PhoneDriveWidget *driveSelector() const { return JvDriveCombo1; }
    // Shows or hides the phone-drive selector together with its label.
    void setDriveSelectorVisible(bool visible);

private:
    QPushButton *btnUpdateMobile;
    QPushButton *btnScan;
    QCheckBox *cbReadDB;
    QCheckBox *cbReadFiles;
    QPushButton *btnResetProg;
    QLabel *driveLabel_;
    PhoneDriveWidget *JvDriveCombo1;
};
