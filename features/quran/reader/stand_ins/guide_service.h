#pragma once

// Stand-in for the guided tour's registries: the actions and states a screen provides under
// an id, and the tour's running and requested values. Nothing runs a tour yet.

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace sq {

using GuideRemover = std::function<void()>;

class GuideActions
{
public:
    using Action = std::function<void()>;
    // Adds the action under the id; the remover takes it out again.
    static GuideRemover provide(const QString& id, Action action);
    static int count(const QString& id);
    // Runs the newest action of the id; false when there is none.
    static bool run(const QString& id);
};

class GuideTargets
{
public:
    using StateProvider = std::function<QVariant()>;
    using RectProvider = std::function<QVariant()>;
    // A target's global rectangle (a QRectF, or none while it is not available).
    static GuideRemover provide(const QString& key, RectProvider rect);
    static bool hasTarget(const QString& key);
    static GuideRemover provideState(const QString& id, StateProvider provider);
    static bool hasState(const QString& id);
    static QVariant state(const QString& id);
};

// The tour that runs (empty: none) and the screen whose tour is asked for.
class GuideService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString requested READ requested NOTIFY requestedChanged)

public:
    static GuideService& instance();

    QString running() const { return m_running; }
    QString requested() const { return m_requested; }
    void setRunning(const QString& tour);
    void setRequested(const QString& screen);

signals:
    void runningChanged();
    void requestedChanged();

private:
    QString m_running;
    QString m_requested;
};

} // namespace sq
