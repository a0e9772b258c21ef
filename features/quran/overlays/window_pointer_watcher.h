#pragma once

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

// An item that sees every event of its window before any view does, without taking it: the
// views below still receive the same pointer. It follows its window as the item moves
// between scenes. Subclasses read the events they need in windowEvent().
class WindowPointerWatcher : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit WindowPointerWatcher(QQuickItem* parent = nullptr);
    ~WindowPointerWatcher() override;

    bool eventFilter(QObject* watched, QEvent* event) final;

protected:
    // An event of the watched window; never consumed.
    virtual void windowEvent(QEvent* event) = 0;
    QQuickWindow* watchedWindow() const { return m_watched; }
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> m_watched;
};

} // namespace sq
