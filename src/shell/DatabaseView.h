#pragma once

#include "phonedb/DatabaseDescription.h"

#include <QDialog>

#include <memory>

class DatabaseDescriptionModel;
class QLabel;
class QListView;
class QPushButton;

// The database diagnostic window ("FormDecrypt"): the "Open DB" button, the size of the file
// last read, the column headings and the description's lines (Memo1), which may be selected
// and copied. It shows what its controller gives it and reports the button.
class DatabaseView : public QDialog
{
    Q_OBJECT

public:
    explicit DatabaseView(QWidget *parent = nullptr);

    // Shows the lines of `description` (none when null) and its file size ("0" when it has none).
    void showDescription(std::shared_ptr<const iTunesDB::DatabaseDescription> description, qint64 fileSize);

    QListView *lines() const { return lines_; }
    DatabaseDescriptionModel *model() const { return model_; }

    // Puts the selected lines on the clipboard, in line order.
    void copySelectedLines();

signals:
    void openRequested();
    // The window was closed or hidden by the program (not with its minimised parent).
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // The width of the widest line among a sample spread over the description, so that the
    // horizontal scroll bar reaches the ends of long lines without every line being measured.
    QSize lineSize() const;

    QPushButton *openButton_;
    QLabel *sizeLabel_;
    QListView *lines_;
    DatabaseDescriptionModel *model_;
};
