#pragma once

#include <QDialog>

// The About box: the product name, its version and the credits.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
