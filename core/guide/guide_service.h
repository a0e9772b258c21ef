#pragma once

#include "core/guide/guide_step.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace sq {

// Starts and ends guided tours for the whole application. `running` is "reader" while a
// tour's overlay is on screen (empty otherwise); `requested` becomes "reader" when a screen
// asks for the reader's tour, and the reader clears it when it acts on it. A tour closed in
// any way is stored as seen under "guide_seen." + its id. In QML: the singleton GuideService.
class GuideService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString requested READ requested NOTIFY requestedChanged)

public:
    static GuideService& instance();
    static GuideService* create(QQmlEngine*, QJSEngine*);

    QString running() const { return m_running; }
    QString requested() const { return m_requested; }
    bool isRunning() const { return !m_running.isEmpty(); }

    // Shows the tour over the context's window (in the kit's top layer, above sheets and
    // toasts); finishes when it has closed, or at once when nothing was shown (a tour running
    // already, no steps, no window).
    QFuture<void> show(QQuickItem* context, const GuideTour& tour, int fromStep = 0);
    // Shows the tour unless one is running or it was seen before.
    QFuture<void> showOnce(QQuickItem* context, const GuideTour& tour);
    static QFuture<bool> hasSeen(const GuideTour& tour);
    static QFuture<void> markSeen(const GuideTour& tour);
    static QString seenKey(const QString& tourId) { return QStringLiteral("guide_seen.") + tourId; }

    // Asks for the reader's tour: `requested` goes to none, then to "reader", so listeners
    // hear it even when it was "reader" already.
    Q_INVOKABLE void request();
    // The reader clears the request once it acts on it.
    void setRequested(const QString& screen);

    // What puts an overlay on the layer: it calls onDone once the overlay has closed and
    // removes the overlay itself. Tests replace the QML overlay.
    using Presenter =
        std::function<bool(QQuickItem* layer, const GuideTour& tour, int fromStep, std::function<void()> onDone)>;
    void setPresenterForTesting(Presenter presenter);

signals:
    void runningChanged();
    void requestedChanged();

private:
    // Process-wide: QML's singleton is instance() too.
    GuideService() = default;
    void setRunning(const QString& running);
    Presenter m_presenter;
    QString m_running;
    QString m_requested;
};

} // namespace sq
