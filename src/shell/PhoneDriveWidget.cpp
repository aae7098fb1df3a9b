/*
 * Shows the phone's drive choices as a combo box whose item data is the drive letter. setChoices
 * rebuilds the list and showLetter selects a letter, both with signals blocked, so only a user's
 * pick emits letterPicked. Opening the popup first emits aboutToShowDrives so that a listener can
 * fill the list again.
 */
#include "shell/PhoneDriveWidget.h"

PhoneDriveWidget::PhoneDriveWidget(QWidget *parent)
    : QComboBox(parent)
{
    setToolTip(QStringLiteral("Choose your mobile phone drive"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit letterPicked(itemData(index).toChar());
    });
}

void PhoneDriveWidget::setChoices(const QList<DriveChoice> &choices, QChar selected)
{
    // Blocks the index-change signals that clear() and addItem would emit while the list is
    // rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    for (const DriveChoice &choice : choices) {
        addItem(choice.caption, choice.letter);
        // A long folder does not fit the side bar; its pointer hint shows it whole.
        setItemData(count() - 1, choice.caption, Qt::ToolTipRole);
    }
    // findData gives -1 for a letter no longer offered, which leaves no item selected.
    setCurrentIndex(findData(selected.toUpper()));
}

bool PhoneDriveWidget::offers(QChar letter) const
{
    return findData(letter.toUpper()) >= 0;
}

bool PhoneDriveWidget::showLetter(QChar letter)
{
    const int index = findData(letter.toUpper());
    if (index < 0)
        return false;
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    return true;
}

QChar PhoneDriveWidget::selectedLetter() const
{
    return currentIndex() < 0 ? QChar() : currentData().toChar();
}

void PhoneDriveWidget::showPopup()
{
    // Emitted before the popup opens so that a slot can refill the list in time.
    emit aboutToShowDrives();
    QComboBox::showPopup();
}
