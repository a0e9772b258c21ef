#pragma once

#include "core/rtl_keys/text_caret_moves.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <optional>

class QKeyEvent;
class QQuickWindow;

namespace sq {

// The arrow-key row of a key press: which move Left and Right make with exactly these
// modifiers (Shift extends; Control moves by word; Alt to the line's edge). None for other
// keys and other modifier sets (Meta, Control+Alt...).
struct MirroredArrow
{
    bool left = true; // the left arrow key: forward in right-to-left text
    CaretMove move;
};
std::optional<MirroredArrow> mirroredArrowFor(int key, Qt::KeyboardModifiers modifiers);

// Placed once around the whole application: while the focused text field (a TextInput or
// TextEdit below this item, or in one of the window's popups: sheets, dialogs, menus) holds
// right-to-left text, the left and right arrows move its
// caret and selection the way the arrow points (left goes towards the logical end). With no
// focused field, during an input-method composition, or in left-to-right text the keys go
// on unchanged. A field may state its own direction for texts without letters with the
// property `textDirection` (Qt.LeftToRight or Qt.RightToLeft); else the application's
// layout direction is the ambient one.
class RtlTextArrowKeys : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RtlTextArrowKeys(QQuickItem* parent = nullptr);
    ~RtlTextArrowKeys() override;

    // The focused field below this item whose text runs right to left, or null.
    QQuickItem* focusedRightToLeftField() const;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    bool handle(QKeyEvent* event);

    QPointer<QQuickWindow> m_window;
};

} // namespace sq
