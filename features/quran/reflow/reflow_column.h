#pragma once

// What the reader asks of the reflow view it shows, without linking the view: the view
// registers itself with the reader screen (as a QObject implementing this), and the reader's
// auto-scroll steps it through here.

#include <QtCore/QObject>

namespace sq {

class ReflowColumn
{
public:
    virtual ~ReflowColumn() = default;
    // One step of the auto-scroll, in pixels: true while scrolling can go on (false at the end
    // of the book).
    virtual bool advance(double dy) = 0;
};

// The column behind a registered object, or null.
inline ReflowColumn* reflowColumnOf(QObject* object);

} // namespace sq

#define SqReflowColumn_iid "sq.ReflowColumn"
Q_DECLARE_INTERFACE(sq::ReflowColumn, SqReflowColumn_iid)

namespace sq {
inline ReflowColumn* reflowColumnOf(QObject* object)
{
    return qobject_cast<ReflowColumn*>(object);
}
} // namespace sq
