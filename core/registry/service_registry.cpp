/*
 * Keeps type-erased services in a map keyed by type, each entry holding either a ready instance or
 * a factory waiting for the first lookup. Putting and creating both end in one shared step that
 * appends the type to the creation list and then runs the init hook; closing and clearing walk
 * that list backwards. A second map turns class names into types for lookups by string. One
 * recursive mutex guards this state and stays held while factories and life-cycle hooks run, so
 * they can call back in on the same thread.
 */
#include "core/registry/service_registry.h"

#include "core/platform/debug_log.h"

#include <QtCore/QCoreApplication>

#include <atomic>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace sq {

namespace {

constexpr QStringView kLog = u"[ServiceRegistry] ";

// Cuts after the last "::": for "sq::Player" cut is 2 and mid(4) gives "Player". A name without a
// scope comes back whole.
QString shortName(const QString& name)
{
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

// qAddPostRoutine takes a plain function pointer, so the member call needs this wrapper.
void clearGlobalRegistry()
{
    ServiceRegistry::global().clear();
}

} // namespace

namespace detail {

QString demangledTypeName(const std::type_info& type)
{
#if defined(__GNUG__)
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        QString name = QString::fromLatin1(demangled);
        // __cxa_demangle allocates its result with malloc, so it has to go back through free, once
        // the QString holds a copy.
        std::free(demangled);
        return name;
    }
    std::free(demangled);
#endif
    return QString::fromLatin1(type.name());
}

} // namespace detail

ServiceRegistry::ServiceRegistry() = default;

ServiceRegistry::~ServiceRegistry()
{
    clear();
}

ServiceRegistry& ServiceRegistry::global()
{
    static ServiceRegistry registry;
    // Tied to the application once there is one: close hooks when it is about to quit,
    // destruction when the application object goes away (after the QML engine).
    static std::atomic<bool> hooked{false};
    if (!hooked.load(std::memory_order_acquire)) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // Several threads may see the application at the same moment; exchange lets one of
            // them through, so the hooks are installed once.
            if (!hooked.exchange(true)) {
                QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { global().close(); });
                qAddPostRoutine(clearGlobalRegistry);
            }
        }
    }
    return registry;
}

void ServiceRegistry::indexName(std::type_index type, const QString& name)
{
    // The full name takes the newest type, unlike the short one below. type_index has no default
    // constructor, which rules out operator[] here.
    m_names.insert_or_assign(name, type);
    const QString bare = shortName(name);
    if (bare != name)
        m_names.emplace(bare, type); // keeps an earlier type of the same short name
}

void* ServiceRegistry::addInstance(std::type_index type, Entry entry)
{
    std::unique_lock lock(m_mutex);
    auto it = m_entries.find(type);
    if (it != m_entries.end() && it->second.instance) {
        debugLog(kLog, QStringLiteral("%1 is registered already; the first instance stays").arg(entry.name));
        void* existing = it->second.instance.get();
        lock.unlock();
        return existing; // the new instance goes with `entry`
    }
    indexName(type, entry.name);
    void* raw = entry.instance.get();
    // The entry is moved from on the next line, so the name for the signal is copied first.
    const QString name = entry.name;
    m_entries[type] = std::move(entry);
    initialised(type, raw);
    lock.unlock();
    emit m_notifier.registered(name);
    return raw;
}

bool ServiceRegistry::addLazy(std::type_index type, Entry entry)
{
    const QString name = entry.name;
    {
        std::lock_guard lock(m_mutex);
        if (m_entries.count(type))
            return false;
        indexName(type, entry.name);
        m_entries.emplace(type, std::move(entry));
    }
    emit m_notifier.registered(name);
    return true;
}

bool ServiceRegistry::isRegistered(std::type_index type) const
{
    std::lock_guard lock(m_mutex);
    return m_entries.count(type) != 0;
}

void ServiceRegistry::initialised(std::type_index type, void* instance)
{
    // Recorded after a factory has returned, so services it created come earlier: if A's factory
    // creates B, the list reads B, A and shutdown closes A before B.
    m_created.push_back(type);
    if (ControllerLifecycle* controller = m_entries.at(type).lifecycle(instance))
        controller->onInit();
}

void* ServiceRegistry::createLocked(std::type_index type, Entry& entry,
                                    std::unique_lock<std::recursive_mutex>& lock)
{
    Q_UNUSED(lock);
    // If A's factory finds B and B's finds A, the recursive mutex lets the same thread back in
    // here with A's flag still set. Other threads wait at the mutex, so the flag means re-entry,
    // not a concurrent creation.
    if (entry.creating)
        throw ServiceRegistryError(QStringLiteral("service cycle: %1 needs itself").arg(entry.name));
    entry.creating = true;
    std::shared_ptr<void> created;
    try {
        created = entry.factory();
    } catch (...) {
        // A failed factory stays in place, so a later find tries again.
        m_entries.at(type).creating = false;
        throw;
    }
    // The factory may have registered more services: look the entry up afresh.
    Entry& current = m_entries.at(type);
    current.creating = false;
    // The flag is already down and the factory still in place, so a later find runs it again.
    if (!created)
        throw ServiceRegistryError(QStringLiteral("the factory of %1 gave nothing").arg(current.name));
    current.instance = std::move(created);
    current.factory = nullptr;
    void* raw = current.instance.get();
    initialised(type, raw);
    return raw;
}

void* ServiceRegistry::findRaw(std::type_index type, const QString& name)
{
    std::unique_lock lock(m_mutex);
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw ServiceRegistryError(QStringLiteral("service not registered: %1").arg(name));
    if (it->second.instance)
        return it->second.instance.get();
    return createLocked(type, it->second, lock);
}

void* ServiceRegistry::createdRaw(std::type_index type) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(type);
    return it == m_entries.end() ? nullptr : it->second.instance.get();
}

QObject* ServiceRegistry::findObject(const QString& typeName)
{
    std::unique_lock lock(m_mutex);
    auto named = m_names.find(typeName);
    if (named == m_names.end())
        return nullptr;
    const std::type_index type = named->second;
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return nullptr;
    void* raw = it->second.instance ? it->second.instance.get() : createLocked(type, it->second, lock);
    // Looked up again because a factory that registers services can rehash the map and invalidate
    // the iterator. A service that is not a QObject gives null here, although it has been created
    // by then.
    return m_entries.at(type).object(raw);
}

bool ServiceRegistry::isRegisteredName(const QString& typeName) const
{
    std::lock_guard lock(m_mutex);
    return m_names.count(typeName) != 0;
}

void ServiceRegistry::close()
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    // Set before the hooks run, so a close() called from a hook returns at once.
    m_closed = true;
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) {
        Entry& entry = m_entries.at(*it);
        ControllerLifecycle* controller = entry.lifecycle(entry.instance.get());
        if (!controller)
            continue;
        // A hook that throws is logged, and the older services still get theirs.
        try {
            controller->onClose();
        } catch (...) {
            debugLog(kLog, QStringLiteral("close of %1 failed: %2")
                               .arg(entry.name, exceptionText(std::current_exception())));
        }
    }
}

void ServiceRegistry::clear()
{
    close();
    std::unordered_map<std::type_index, Entry> entries;
    std::vector<std::type_index> created;
    {
        std::lock_guard lock(m_mutex);
        // Swapped into locals so that a lookup made by a destructor meets an empty registry, not a
        // half-destroyed entry.
        entries.swap(m_entries);
        created.swap(m_created);
        m_names.clear();
        m_closed = false;
    }
    // Newest first, outside the lock: a destructor may still look at the registry.
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        entries.at(*it).instance.reset();
    // The loop has released the instances; this drops the entries themselves, with the factories
    // that never ran.
    entries.clear();
}

} // namespace sq
