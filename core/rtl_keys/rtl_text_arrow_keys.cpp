/*
 * Catches left and right arrow presses at the window, before the focused item sees them, and moves
 * the caret itself when that item's text runs right to left. itemChange keeps the event filter on
 * the window this item is in; eventFilter passes key presses to handle, which asks
 * mirroredArrowFor for the move, focusedRightToLeftField for the target and moveCaret for the new
 * ends. A key that fails one of the first two checks goes on to the window untouched.
 */
#include "core/rtl_keys/rtl_text_arrow_keys.h"

#include "core/rtl_keys/rtl_text_direction.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

// Matched by class name because both classes live in Qt's private headers; types derived from them
// match too.
bool isTextField(const QQuickItem* item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// Gives none when the property is missing or holds another value, such as Qt::LayoutDirectionAuto,
// so that the ambient direction decides.
std::optional<Qt::LayoutDirection> ownDirection(const QQuickItem* field)
{
    const QVariant value = field->property("textDirection");
    if (!value.isValid())
        return std::nullopt;
    const int direction = value.toInt();
    if (direction == Qt::LeftToRight || direction == Qt::RightToLeft)
        return Qt::LayoutDirection(direction);
    return std::nullopt;
}

// The position at the edge of the caret's line in the move's direction.
int lineEdge(QQuickItem* field, bool towardsLeft, int cursor, int length)
{
    // A wrapped text has many visual lines, so the edge is found by geometry: take the caret's
    // rectangle, then ask which position lies at its height at x 0 or at the full width.
    if (field->inherits("QQuickTextEdit")) {
        QRectF rect;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, cursor));
        int position = -1;
        const qreal x = towardsLeft ? 0 : field->width();
        QMetaObject::invokeMethod(field, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, x),
                                  Q_ARG(qreal, rect.center().y()));
        return position;
    }
    // A single-line field: its line is the whole text; in right-to-left text the left edge
    // is its logical end.
    return towardsLeft ? length : 0;
}

// Sheets, dialogs and menus are popups: their items live on the window's overlay, beside
// the application's views rather than below them, and are covered all the same.
bool inWindowPopup(const QQuickItem* field)
{
    for (const QQuickItem* item = field; item; item = item->parentItem()) {
        if (item->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

} // namespace

std::optional<MirroredArrow> mirroredArrowFor(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return std::nullopt;
    // The keypad flag is dropped because macOS sets it for ordinary arrow keys as well.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held & (Qt::MetaModifier | Qt::GroupSwitchModifier))
        return std::nullopt;
    const bool alt = held & Qt::AltModifier;
    const bool control = held & Qt::ControlModifier;
    if (alt && control)
        return std::nullopt;
    MirroredArrow arrow;
    arrow.left = key == Qt::Key_Left;
    // Left is forward, towards the logical end. Control+Shift+Left thus gives forward, extend and
    // Word.
    arrow.move.forward = arrow.left;
    arrow.move.extend = held & Qt::ShiftModifier;
    arrow.move.unit = alt ? CaretUnit::Line : control ? CaretUnit::Word : CaretUnit::Character;
    return arrow;
}

RtlTextArrowKeys::RtlTextArrowKeys(QQuickItem* parent)
    : QQuickItem(parent)
{
    setObjectName(QStringLiteral("<RTL text arrow keys>"));
}

RtlTextArrowKeys::~RtlTextArrowKeys()
{
    // Takes the filter off while this object is still whole.
    watch(nullptr);
}

void RtlTextArrowKeys::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The window field is valid for this kind of change alone; it is null when the item leaves its
    // scene.
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void RtlTextArrowKeys::watch(QQuickWindow* window)
{
    // A QPointer turns null when the window dies, so the old filter is not removed from a dead
    // window.
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

QQuickItem* RtlTextArrowKeys::focusedRightToLeftField() const
{
    if (!m_window)
        return nullptr;
    QQuickItem* field = m_window->activeFocusItem();
    // The focus may sit on a child of the editor (a control's content item).
    while (field && !isTextField(field))
        field = field->parentItem();
    if (!field || !(isAncestorOf(field) || inWindowPopup(field)))
        return nullptr;
    // An input-method composition keeps the keys.
    if (!field->property("preeditText").toString().isEmpty())
        return nullptr;
    const QString text = field->property("text").toString();
    if (!isRightToLeftText(text, ownDirection(field), QGuiApplication::layoutDirection()))
        return nullptr;
    return field;
}

bool RtlTextArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        // An exception must not pass through Qt's event dispatch; the key then takes its usual
        // way.
        try {
            return handle(static_cast<QKeyEvent*>(event));
        } catch (...) {
            return false;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

bool RtlTextArrowKeys::handle(QKeyEvent* event)
{
    const std::optional<MirroredArrow> arrow = mirroredArrowFor(event->key(), event->modifiers());
    if (!arrow)
        return false;
    QQuickItem* field = focusedRightToLeftField();
    if (!field)
        return false;

    const QString text = field->property("text").toString();
    const int cursor = field->property("cursorPosition").toInt();
    const int start = field->property("selectionStart").toInt();
    const int end = field->property("selectionEnd").toInt();
    // The selection's start and end are sorted, so the anchor is the end where the cursor is not:
    // start 2, end 5, cursor 2 gives anchor 5. Without a selection the three are equal.
    const TextSelectionEnds before{cursor == start ? end : start, cursor};
    const int edge = arrow->move.unit == CaretUnit::Line
        ? lineEdge(field, arrow->left, cursor, int(text.size()))
        : -1;
    const TextSelectionEnds after = moveCaret(text, before, arrow->move, edge);

    // The order counts: setting the position drops the old selection and plants the anchor, from
    // which the next call selects up to the cursor.
    field->setProperty("cursorPosition", after.anchor);
    if (after.cursor != after.anchor)
        QMetaObject::invokeMethod(field, "moveCursorSelection", Q_ARG(int, after.cursor));
    // Taken even when the caret had nowhere to go, so the key does not reach the field's own
    // handling.
    event->accept();
    return true;
}

} // namespace sq
