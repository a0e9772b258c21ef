/*
 * Keeps callbacks under string ids in three tables, for actions, states and target rectangles, and
 * hands the provider a function that takes its entry out again. Several entries may share an id;
 * running an action or reading a state uses the newest, and removing that one brings the previous
 * back. GuideService separately holds two strings and signals when one really changes.
 */
#include "features/quran/reader/stand_ins/guide_service.h"

#include <QtCore/QList>

namespace sq {

namespace {

template <class T>
struct Entries
{
    struct Entry
    {
        quint64 id;
        T value;
    };
    QHash<QString, QList<Entry>> byId;
    quint64 next = 0;

    // The remover holds a pointer to this table and must not be called once the table is gone. A
    // second call removes nothing more, since ids count up and are not reused.
    GuideRemover add(const QString& key, T value)
    {
        const quint64 id = ++next;
        byId[key].append({id, std::move(value)});
        return [this, key, id] {
            auto it = byId.find(key);
            if (it == byId.end())
                return;
            it->removeIf([id](const Entry& e) { return e.id == id; });
            // An emptied key is dropped, because hasTarget and hasState test for the key alone.
            if (it->isEmpty())
                byId.erase(it);
        };
    }
};

Entries<GuideActions::Action>& actions()
{
    static Entries<GuideActions::Action> entries;
    return entries;
}

Entries<GuideTargets::StateProvider>& states()
{
    static Entries<GuideTargets::StateProvider> entries;
    return entries;
}

} // namespace

GuideRemover GuideActions::provide(const QString& id, Action action)
{
    return actions().add(id, std::move(action));
}

int GuideActions::count(const QString& id)
{
    return int(actions().byId.value(id).size());
}

bool GuideActions::run(const QString& id)
{
    // Works on a copy of the list, so an action may call its own remover while it runs.
    const auto list = actions().byId.value(id);
    if (list.isEmpty())
        return false;
    list.last().value();
    return true;
}

Entries<GuideTargets::RectProvider>& targets()
{
    static Entries<GuideTargets::RectProvider> entries;
    return entries;
}

GuideRemover GuideTargets::provide(const QString& key, RectProvider rect)
{
    return targets().add(key, std::move(rect));
}

bool GuideTargets::hasTarget(const QString& key)
{
    return targets().byId.contains(key);
}

GuideRemover GuideTargets::provideState(const QString& id, StateProvider provider)
{
    return states().add(id, std::move(provider));
}

bool GuideTargets::hasState(const QString& id)
{
    return states().byId.contains(id);
}

QVariant GuideTargets::state(const QString& id)
{
    const auto list = states().byId.value(id);
    return list.isEmpty() ? QVariant() : list.last().value();
}

GuideService& GuideService::instance()
{
    static GuideService* service = new GuideService;
    return *service;
}

void GuideService::setRunning(const QString& tour)
{
    if (tour == m_running)
        return;
    m_running = tour;
    emit runningChanged();
}

void GuideService::setRequested(const QString& screen)
{
    if (screen == m_requested)
        return;
    m_requested = screen;
    emit requestedChanged();
}

} // namespace sq
