#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// One selection over the text items of a list of blocks (QML MawsuahSelection): a press in one
// item and a drag into others select from the press to the pointer across every item between,
// in block order. The copied text joins the items in order: cells of one table row by tabs,
// everything else by line breaks. Items are TextEdits; each is placed by (block, row, column).
class MawsuahSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)

public:
    explicit MawsuahSelection(QObject* parent = nullptr);
    ~MawsuahSelection() override;

    // A table cell's column is 0 and up; everything else uses column -1.
    Q_INVOKABLE void attach(QQuickItem* edit, int block, int row, int column);
    Q_INVOKABLE void detach(QQuickItem* edit);

    // A press at a point of the item (its own coordinates): the selection starts there.
    Q_INVOKABLE void press(QQuickItem* edit, qreal x, qreal y);
    // The pointer moved while pressed, in the pressed item's coordinates.
    Q_INVOKABLE void drag(QQuickItem* edit, qreal x, qreal y);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clear();
    // Puts the selected text on the clipboard; false when nothing is selected.
    Q_INVOKABLE bool copy();

    bool hasSelection() const;
    QString selectedText() const;
    int itemCount() const { return int(m_items.size()); }

signals:
    void selectionChanged();

private:
    struct Item
    {
        QPointer<QQuickItem> edit;
        int block = 0;
        int row = 0;
        int column = -1;
    };

    int indexOf(const QQuickItem* edit) const;
    int itemAt(QPointF scenePoint) const;
    void apply();
    void prune();

    QList<Item> m_items; // in block order
    int m_anchorItem = -1;
    int m_anchorPosition = 0;
    int m_focusItem = -1;
    int m_focusPosition = 0;
};

} // namespace sq
