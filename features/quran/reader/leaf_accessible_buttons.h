#pragma once

// The labels of a leaf's screen-reader buttons as a list the view repeats, one row a button
// (role "label"). A new list is taken in place: rows it shares with the old one are renamed
// where their label differs, and rows are added or taken away at the end only, so a page
// turn keeps the buttons it needs rather than making them anew. UI thread only.

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class LeafAccessibleButtons : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")

public:
    enum Role { LabelRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const QStringList& labels() const { return m_labels; }
    void setLabels(const QStringList& labels);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_labels;
};

} // namespace sq
