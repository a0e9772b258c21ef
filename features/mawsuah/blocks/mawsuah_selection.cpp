/*
 * Spreads one selection over many text items by setting each item's own selection. m_items stays
 * sorted by place, and the two ends, anchor and focus, are an index into it with a character
 * position, so whatever inserts or removes an item must also shift the indices. press() sets both
 * ends, drag() moves the focus, and apply() gives every item its part. What is selected is then
 * read back from the items. They are held by QPointer, and prune() drops those that were
 * destroyed.
 */
#include "features/mawsuah/blocks/mawsuah_selection.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <limits>

namespace sq {

namespace {

// Called by name through the meta-object, as Qt Quick's text item has no public C++ class. The
// position stays 0 if the call fails.
int positionAt(QQuickItem* edit, QPointF point)
{
    int position = 0;
    QMetaObject::invokeMethod(edit, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, point.x()),
                              Q_ARG(qreal, point.y()));
    return position;
}

int lengthOf(QQuickItem* edit)
{
    return edit->property("length").toInt();
}

// An empty range deselects, which is why select(edit, 0, 0) serves as the way to clear an item.
void select(QQuickItem* edit, int start, int end)
{
    if (start == end)
        QMetaObject::invokeMethod(edit, "deselect");
    else
        QMetaObject::invokeMethod(edit, "select", Q_ARG(int, start), Q_ARG(int, end));
}

bool before(int blockA, int rowA, int columnA, int blockB, int rowB, int columnB)
{
    // Compares block first, then row, then column: (2, 0, 1) comes before (2, 1, 0).
    return std::tie(blockA, rowA, columnA) < std::tie(blockB, rowB, columnB);
}

} // namespace

MawsuahSelection::MawsuahSelection(QObject* parent) : QObject(parent) {}

MawsuahSelection::~MawsuahSelection() = default;

void MawsuahSelection::attach(QQuickItem* edit, int block, int row, int column)
{
    if (!edit)
        return;
    // An item attached again moves to its new place instead of being listed twice, and its
    // destroyed signal stays connected once.
    detach(edit);
    prune();
    // Stops at the first item that comes after the new one, so an item with an equal place goes
    // behind those already there.
    const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const Item& item) {
        return before(block, row, column, item.block, item.row, item.column);
    });
    const int index = int(at - m_items.begin());
    m_items.insert(index, {edit, block, row, column});
    // Keeps the ends on the same items: with the anchor at 2, an insert at 1 moves it to 3. An end
    // of -1 is below any index and stays -1.
    if (m_anchorItem >= index)
        ++m_anchorItem;
    if (m_focusItem >= index)
        ++m_focusItem;
    // Qt clears QPointers before it emits destroyed, so prune() already finds this item null.
    connect(edit, &QObject::destroyed, this, [this] { prune(); });
}

void MawsuahSelection::detach(QQuickItem* edit)
{
    const int index = indexOf(edit);
    if (index < 0)
        return;
    disconnect(edit, nullptr, this, nullptr);
    m_items.removeAt(index);
    // A selection that loses one of its ends is given up as a whole; otherwise the ends behind the
    // gap move down by one.
    if (m_anchorItem == index || m_focusItem == index) {
        m_anchorItem = m_focusItem = -1;
    } else {
        if (m_anchorItem > index)
            --m_anchorItem;
        if (m_focusItem > index)
            --m_focusItem;
    }
    emit selectionChanged();
}

void MawsuahSelection::prune()
{
    // Goes backwards so that a removal doesn't shift items still to be checked.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (m_items[i].edit)
            continue;
        m_items.removeAt(i);
        if (m_anchorItem == i || m_focusItem == i)
            m_anchorItem = m_focusItem = -1;
        if (m_anchorItem > i)
            --m_anchorItem;
        if (m_focusItem > i)
            --m_focusItem;
    }
}

int MawsuahSelection::indexOf(const QQuickItem* edit) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].edit == edit)
            return i;
    }
    return -1;
}

int MawsuahSelection::itemAt(QPointF scenePoint) const
{
    // The item under the point, else the nearest one: above the first item the selection
    // reaches its start, below the last its end.
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < m_items.size(); ++i) {
        QQuickItem* edit = m_items[i].edit;
        if (!edit || !edit->isVisible())
            continue;
        // Scene coordinates let items with different parents, or inside a scrolled area, be
        // compared with one point.
        const QRectF rect = edit->mapRectToScene(QRectF(0, 0, edit->width(), edit->height()));
        if (rect.contains(scenePoint))
            return i;
        const double dy = scenePoint.y() < rect.top() ? rect.top() - scenePoint.y()
                          : scenePoint.y() > rect.bottom() ? scenePoint.y() - rect.bottom()
                                                           : 0;
        const double dx = scenePoint.x() < rect.left() ? rect.left() - scenePoint.x()
                          : scenePoint.x() > rect.right() ? scenePoint.x() - rect.right()
                                                          : 0;
        // Vertical distance weighs 10,000 times more, so the nearest line wins before the nearest
        // column: an item 300 to the side scores 300, one a single unit above scores 10,000. On a
        // tie the earlier item stays.
        const double distance = dy * 1e4 + dx;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void MawsuahSelection::press(QQuickItem* edit, qreal x, qreal y)
{
    prune();
    const int index = indexOf(edit);
    for (const Item& item : std::as_const(m_items)) {
        if (item.edit)
            select(item.edit, 0, 0);
    }
    // An item that isn't attached gives -1, and drag() then does nothing until the next press.
    m_anchorItem = m_focusItem = index;
    m_anchorPosition = m_focusPosition = index >= 0 ? positionAt(edit, {x, y}) : 0;
    emit selectionChanged();
}

void MawsuahSelection::drag(QQuickItem* edit, qreal x, qreal y)
{
    prune();
    if (m_anchorItem < 0 || !edit)
        return;
    // The point is relative to the pressed item even when the pointer is over another one, so it
    // passes through the scene to reach the item found there.
    const QPointF scene = edit->mapToScene(QPointF(x, y));
    const int index = itemAt(scene);
    if (index < 0)
        return;
    QQuickItem* target = m_items[index].edit;
    m_focusItem = index;
    m_focusPosition = positionAt(target, target->mapFromScene(scene));
    apply();
}

void MawsuahSelection::apply()
{
    // Puts the ends in reading order. With the anchor in item 3 at 5 and the focus in item 1 at 8,
    // item 1 is selected from 8 to its end, item 2 whole and item 3 from 0 to 5.
    const bool forward = m_anchorItem < m_focusItem
                         || (m_anchorItem == m_focusItem && m_anchorPosition <= m_focusPosition);
    const int firstItem = forward ? m_anchorItem : m_focusItem;
    const int firstPosition = forward ? m_anchorPosition : m_focusPosition;
    const int lastItem = forward ? m_focusItem : m_anchorItem;
    const int lastPosition = forward ? m_focusPosition : m_anchorPosition;
    for (int i = 0; i < m_items.size(); ++i) {
        QQuickItem* edit = m_items[i].edit;
        if (!edit)
            continue;
        // An earlier, longer drag may have selected these, so they are cleared each time.
        if (i < firstItem || i > lastItem) {
            select(edit, 0, 0);
            continue;
        }
        const int start = i == firstItem ? firstPosition : 0;
        const int end = i == lastItem ? lastPosition : lengthOf(edit);
        select(edit, start, end);
    }
    emit selectionChanged();
}

void MawsuahSelection::selectAll()
{
    prune();
    if (m_items.isEmpty())
        return;
    m_anchorItem = 0;
    m_anchorPosition = 0;
    m_focusItem = int(m_items.size()) - 1;
    m_focusPosition = m_items.back().edit ? lengthOf(m_items.back().edit) : 0;
    apply();
}

void MawsuahSelection::clear()
{
    for (const Item& item : std::as_const(m_items)) {
        if (item.edit)
            select(item.edit, 0, 0);
    }
    // The positions may stay as they are: they aren't used until press() or selectAll() sets them
    // again.
    m_anchorItem = m_focusItem = -1;
    emit selectionChanged();
}

bool MawsuahSelection::hasSelection() const
{
    // Asks the items and not the ends, since a press without a drag sets both ends but selects
    // nothing.
    for (const Item& item : m_items) {
        if (item.edit && !item.edit->property("selectedText").toString().isEmpty())
            return true;
    }
    return false;
}

QString MawsuahSelection::selectedText() const
{
    QString out;
    const Item* previous = nullptr;
    for (const Item& item : m_items) {
        if (!item.edit)
            continue;
        // A rich text's paragraph separators read as line breaks.
        const QString text = item.edit->property("selectedText").toString().replace(QChar(0x2029), u'\n');
        if (text.isEmpty())
            continue;
        if (previous) {
            // Only table cells have a column of 0 or more. Cells (4, 1, 0) and (4, 1, 1) are
            // joined by a tab, while (4, 2, 0) starts a new line.
            const bool sameRow = previous->block == item.block && previous->row == item.row && item.column >= 0
                                 && previous->column >= 0;
            out += sameRow ? u'\t' : u'\n';
        }
        out += text;
        previous = &item;
    }
    return out;
}

bool MawsuahSelection::copy()
{
    const QString text = selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

} // namespace sq
