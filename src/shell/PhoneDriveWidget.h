#pragma once

#include "transfer/PhoneDriveChoices.h"

#include <QComboBox>

// The phone-drive selector: the drives the user may choose as the phone, by letter with their
// label and folder. Listing the drives again keeps the selected letter; a letter that is no
// longer offered leaves the selector without a selection (the phone is never switched to
// another drive behind the user's back).
class PhoneDriveWidget : public QComboBox
{
    Q_OBJECT

public:
    explicit PhoneDriveWidget(QWidget *parent = nullptr);

    void setChoices(const QList<DriveChoice> &choices, QChar selected);
    bool offers(QChar letter) const;
    // Shows `letter` as selected; false when it is not offered.
    bool showLetter(QChar letter);
    // The selected letter; null when none is.
    QChar selectedLetter() const;

signals:
    // The user picked a drive.
    void letterPicked(QChar letter);
    // The list is about to open: a chance to list the drives afresh.
    void aboutToShowDrives();

protected:
    void showPopup() override;
};
