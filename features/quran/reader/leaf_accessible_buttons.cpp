/*
 * Brings the stored labels in line with a new list using the fewest model signals: renames first,
 * then one insertion or removal at the end. The row count stays the old one while the renames are
 * announced.
 */
#include "features/quran/reader/leaf_accessible_buttons.h"

#include <algorithm>

namespace sq {

void LeafAccessibleButtons::setLabels(const QStringList& labels)
{
    const int shared = int(std::min(labels.size(), m_labels.size()));
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < shared; ++row) {
        if (m_labels.at(row) == labels.at(row))
            continue;
        m_labels[row] = labels.at(row);
        if (firstChanged < 0)
            firstChanged = row;
        lastChanged = row;
    }
    // One signal spans the first to the last renamed row, unchanged rows between included. Going
    // from [a, b, c] to [a, x] announces row 1, then removes row 2.
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged), index(lastChanged), {LabelRole});
    if (labels.size() > m_labels.size()) {
        // The last row is inclusive, hence the minus one, and the list may change only between the
        // begin and end calls.
        beginInsertRows({}, int(m_labels.size()), int(labels.size()) - 1);
        m_labels.append(labels.mid(m_labels.size()));
        endInsertRows();
    } else if (labels.size() < m_labels.size()) {
        beginRemoveRows({}, int(labels.size()), int(m_labels.size()) - 1);
        m_labels.resize(labels.size());
        endRemoveRows();
    }
}

int LeafAccessibleButtons::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_labels.size());
}

QVariant LeafAccessibleButtons::data(const QModelIndex& index, int role) const
{
    if (role != LabelRole || !index.isValid() || index.row() >= m_labels.size())
        return {};
    return m_labels.at(index.row());
}

QHash<int, QByteArray> LeafAccessibleButtons::roleNames() const
{
    return {{LabelRole, "label"}};
}

} // namespace sq
