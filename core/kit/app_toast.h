#pragma once

#include "core/kit/toast_queue.h"

#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QJSEngine;
class QQmlEngine;


namespace sq {

// Short confirmations and notices as a small floating card near the bottom of the window,
// above everything else; one at a time (a new toast replaces the current one at once). In
// QML: AppToast.show(context, "تم نسخ التفسير", {actionLabel: "تراجع", onAction: () => ...}).
class AppToast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Added to the toast's distance from the bottom; the shell's phone layout sets it.
    Q_PROPERTY(double bottomLift READ bottomLift WRITE setBottomLift NOTIFY bottomLiftChanged)
    Q_PROPERTY(sq::ToastEntry* current READ current NOTIFY currentChanged)

public:
    static AppToast* instance();
    static AppToast* create(QQmlEngine*, QJSEngine*);

    double bottomLift() const { return m_bottomLift; }
    void setBottomLift(double lift);
    ToastEntry* current() const { return m_queue.current(); }

    // Options: icon (a glyph code point), iconRegular (its outlined form), duration (ms,
    // default 1700), actionLabel, onAction
    // (a function), maxLines (default 2; null: no limit), dismissOnTouch. Without a window
    // around the context nothing is shown.
    Q_INVOKABLE void show(QQuickItem* context, const QString& message, const QJSValue& options = QJSValue());
    void show(QQuickItem* context, ToastRequest request);

signals:
    void bottomLiftChanged();
    void currentChanged();

private:
    AppToast();

    ToastQueue m_queue;
    double m_bottomLift = 0;
};

} // namespace sq
