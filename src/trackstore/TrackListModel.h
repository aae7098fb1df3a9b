#pragma once

#include <QAbstractListModel>

#include <functional>

class TrackStore;

// The lines of the track list: line i is item i of the selected playlist's slot, shown as its
// number, ". " and the track's text, with a trailing extension hidden. Only visible lines are
// formatted, so a list of 100 000 lines shows at once. User-interface thread only.
class TrackListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        RowRole = Qt::UserRole + 1, // the tracklist row of the line, -1 when the item names none
        FullTextRole,               // the line's text before the extension is hidden
    };

    // `lineText` gives the text of a tracklist row; the store must outlive the model.
    TrackListModel(TrackStore &store, std::function<QString(int row)> lineText, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // Shows the selected slot again from scratch (after any change of the slot or the rows).
    void refresh();
    // Shows the same lines with new texts (after a tag edit).
    void refreshTexts();

    static const QString kLinesMimeType;

private:
    TrackStore &store_;
    std::function<QString(int)> lineText_;
};
