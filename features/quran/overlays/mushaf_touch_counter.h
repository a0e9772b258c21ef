#pragma once

#include "features/quran/overlays/window_pointer_watcher.h"
#include "features/quran/page_view/mushaf_touches.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QPointerEvent;

namespace sq {

// Feeds every pointer that goes down, up or is cancelled in the reader's window into the
// screen's MushafTouches, before any view sees it and without accepting it: the page, a
// sheet or any view behind still receives the same pointer. It counts while it is visible;
// the reader screen places it over its body.
class MushafTouchCounter : public WindowPointerWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafTouches* touches READ touches WRITE setTouches NOTIFY touchesChanged)

public:
    explicit MushafTouchCounter(QQuickItem* parent = nullptr);

    MushafTouches* touches() const { return m_touches; }
    void setTouches(MushafTouches* touches);

signals:
    void touchesChanged();

protected:
    void windowEvent(QEvent* event) override;

private:
    void track(const QPointerEvent& event);

    QPointer<MushafTouches> m_touches;
    // The pointers seen going down and not yet up, for a cancel that names none.
    QSet<int> m_down;
};

} // namespace sq
