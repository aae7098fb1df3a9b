#pragma once

#include "DatabaseDescription.h"

#include <QAbstractListModel>
#include <QSize>

#include <memory>

// The lines of a database description as a list: only the lines a view asks for are made, so a
// description of a million lines shows at once. User-interface thread only.
class DatabaseDescriptionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `description` (nothing when null) from scratch.
    void setDescription(std::shared_ptr<const iTunesDB::DatabaseDescription> description);
    const std::shared_ptr<const iTunesDB::DatabaseDescription> &description() const { return description_; }

    // The size every line claims (a view with uniform item sizes takes it for all of them);
    // invalid for the default.
    void setLineSize(QSize size);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    // The lines of `indexes` as plain text, in line order, each ending with a line break.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    std::shared_ptr<const iTunesDB::DatabaseDescription> description_;
    QSize lineSize_;
};
