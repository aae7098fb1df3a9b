#pragma once

#include "TrackTemplates.h"

#include <QAbstractListModel>
#include <QStringList>

#include <memory>
#include <optional>

class TrackTable;

// The lines of a list that shows every row of one table in row order (the media library and
// the deleted list): line i is row i, shown as its number, ". " and the row's display text
// with a trailing extension hidden. display() builds the lines; between two displays the model
// keeps its line count and template, so rows appended meanwhile appear at the next display.
// It also keeps the lines' texts lower-cased for the search. Lines can be dragged out (carrying the model's own
// MIME type, so that a drop knows the list it came from); nothing can be dropped in.
// User-interface thread only.
class TrackTableModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        FullTextRole = Qt::UserRole + 1, // the line's text before the extension is hidden
    };

    // The table must outlive the model. `mimeType` names the lines this list drags.
    TrackTableModel(const TrackTable &table, QString mimeType, QObject *parent = nullptr);
    ~TrackTableModel() override;

    // Rebuilds every line from the table with the display template of `texts`. A row whose
    // play time the template needs and cannot read stops the display: the list stays empty,
    // and the row comes back; nothing when every line was made.
    std::optional<int> display(const TrackTexts &texts);
    // The message for the user when the display stopped at `row`.
    QString displayFailure(int row) const;

    // The first line from `start` down whose text, lower-cased, contains `text` lower-cased;
    // -1 when there is none or `text` is empty.
    int findLine(const QString &text, int start) const;

    QString mimeType() const { return mimeType_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    const TrackTable &table_;
    std::unique_ptr<TrackLineFormatter> formatter_; // the template of the last display
    QString mimeType_;
    QStringList lowerLines_; // one per line; its size is the line count
};
