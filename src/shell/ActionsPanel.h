#pragma once

#include <QWidget>

class PhoneDriveWidget;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

// The contents of the "Actions" side panel: the phone commands, the two check boxes that say
// what a scan reads, and the phone-drive selector. The "Update mobile..." button runs the update
// feature's action, which the window hands over.
class ActionsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ActionsPanel(QWidget *parent = nullptr);

    QPushButton *updateButton() const { return updateButton_; }
    QPushButton *scanButton() const { return scanButton_; }
    QPushButton *resetButton() const { return resetButton_; }
    QCheckBox *readDatabaseBox() const { return readDatabaseBox_; }
    QCheckBox *readFilesBox() const { return readFilesBox_; }
    PhoneDriveWidget *driveSelector() const { return driveSelector_; }
    // The "Update mobile..." button triggers `action` and is enabled while it is; the button
    // keeps its own caption.
    void setUpdateAction(QAction *action);
    // Shows or hides the phone-drive selector together with its label.
    void setDriveSelectorVisible(bool visible);

private:
    QPushButton *updateButton_;
    QPushButton *scanButton_;
    QCheckBox *readDatabaseBox_;
    QCheckBox *readFilesBox_;
    QPushButton *resetButton_;
    QLabel *driveLabel_;
    PhoneDriveWidget *driveSelector_;
};
