#pragma once

#include "core/platform/error.h"
#include "core/registry/controller_lifecycle.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sq {

// A lookup of a type that is neither registered nor lazily registered, a registration cycle
// among factories, or a factory that gave nothing.
SQ_DECLARE_ERROR(ServiceRegistryError);

namespace detail {
QString demangledTypeName(const std::type_info& type);

template <class T>
QString serviceTypeName()
{
    if constexpr (std::is_base_of_v<QObject, T>)
        return QString::fromLatin1(T::staticMetaObject.className());
    else
        return demangledTypeName(typeid(T));
}
} // namespace detail

// Tells its listeners that a service was registered (put, or a factory recorded), by the
// type's name, after the registration; a listener with a context on another thread hears it
// queued.
class ServiceRegistryNotifier : public QObject
{
    Q_OBJECT

signals:
    void registered(const QString& typeName);
};

// The process-wide services, keyed by type. Services live for the process: put() registers
// an instance for good; lazyPut() records a factory that the first find() runs, and that
// never replaces a registration already there. The registry owns what it holds.
//
// A service that is a ControllerLifecycle gets onInit() when it is put or created and
// onClose() at shutdown (QCoreApplication::aboutToQuit, in the reverse order of creation);
// the instances themselves are destroyed after the close hooks, when the application object
// goes away. QML reaches QObject services through the Services singleton (Qirfa.Registry).
//
// find() may be called from any thread, and factories may find() what they depend on.
class ServiceRegistry
{
public:
    ServiceRegistry();
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    static ServiceRegistry& global();

    // Registers instance as the service of type T for good and returns it; T defaults to the
    // instance's own type (put<Interface>(std::make_unique<Implementation>()) registers an
    // implementation under its interface). When T already holds an instance, the first one
    // stays (it is returned, the new one is destroyed and the conflict logged); a lazy
    // registration not yet created is replaced.
    template <class T = void, class U>
    auto& put(std::unique_ptr<U> instance)
    {
        using Key = std::conditional_t<std::is_void_v<T>, U, T>;
        static_assert(std::is_base_of_v<Key, U>, "put<T>: the instance must be a T");
        return putShared<Key>(std::shared_ptr<Key>(std::move(instance)));
    }
    // Registers a process-wide singleton that the registry does not own.
    template <class T>
    T& putUnowned(T& instance)
    {
        return putShared<T>(std::shared_ptr<T>(&instance, [](T*) {}));
    }

    // Records a factory for T unless T is registered already; true when it was recorded.
    template <class T>
    bool lazyPut(std::function<std::unique_ptr<T>()> factory)
    {
        Entry entry;
        entry.name = detail::serviceTypeName<T>();
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        };
        fillAccessors<T>(entry);
        return addLazy(typeid(T), std::move(entry));
    }

    // Whether T has an instance or a factory.
    template <class T>
    bool isRegistered() const
    {
        return isRegistered(typeid(T));
    }

    // The service of type T, created on first use; throws ServiceRegistryError
    // "service not registered: <type>" when there is none.
    template <class T>
    T& find()
    {
        return *static_cast<T*>(findRaw(typeid(T), detail::serviceTypeName<T>()));
    }
    // The same, null when T is not registered.
    template <class T>
    T* tryFind()
    {
        if (!isRegistered<T>())
            return nullptr;
        return &find<T>();
    }
    // The service of type T only when it exists already: never runs a factory, null when T
    // is not registered or not yet created.
    template <class T>
    T* findCreated() const
    {
        return static_cast<T*>(createdRaw(typeid(T)));
    }

    // QML and other by-name lookups: the QObject service whose class name (with or without
    // its namespace) is typeName, created on first use; null when there is none.
    QObject* findObject(const QString& typeName);
    bool isRegisteredName(const QString& typeName) const;

    // Announces each registration made from now on.
    ServiceRegistryNotifier& notifier() { return m_notifier; }

    // Runs the close hooks once, newest first.
    void close();
    // Runs the close hooks (when not yet run) and destroys every service, newest first.
    // The registry is empty afterwards; tests use it between cases.
    void clear();

private:
    struct Entry
    {
        QString name;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> factory;
        std::function<ControllerLifecycle*(void*)> lifecycle;
        std::function<QObject*(void*)> object;
        bool creating = false;
    };

    template <class T>
    static void fillAccessors(Entry& entry)
    {
        entry.lifecycle = [](void* p) -> ControllerLifecycle* {
            if constexpr (std::is_base_of_v<ControllerLifecycle, T>)
                return static_cast<T*>(p);
            else if constexpr (std::is_polymorphic_v<T>)
                return dynamic_cast<ControllerLifecycle*>(static_cast<T*>(p));
            else
                return nullptr;
        };
        entry.object = [](void* p) -> QObject* {
            if constexpr (std::is_base_of_v<QObject, T>)
                return static_cast<T*>(p);
            else if constexpr (std::is_polymorphic_v<T>)
                return dynamic_cast<QObject*>(static_cast<T*>(p));
            else
                return nullptr;
        };
    }

    template <class T>
    T& putShared(std::shared_ptr<T> instance)
    {
        if (!instance)
            throw ServiceRegistryError(QStringLiteral("put of a null %1").arg(detail::serviceTypeName<T>()));
        Entry entry;
        entry.name = detail::serviceTypeName<T>();
        entry.instance = instance;
        fillAccessors<T>(entry);
        return *static_cast<T*>(addInstance(typeid(T), std::move(entry)));
    }

    void* addInstance(std::type_index type, Entry entry);
    bool addLazy(std::type_index type, Entry entry);
    bool isRegistered(std::type_index type) const;
    void* findRaw(std::type_index type, const QString& name);
    void* createdRaw(std::type_index type) const;
    void* createLocked(std::type_index type, Entry& entry, std::unique_lock<std::recursive_mutex>& lock);
    void initialised(std::type_index type, void* instance);
    void indexName(std::type_index type, const QString& name);

    mutable std::recursive_mutex m_mutex;
    std::unordered_map<std::type_index, Entry> m_entries;
    std::unordered_map<QString, std::type_index> m_names;
    std::vector<std::type_index> m_created; // in the order of creation
    bool m_closed = false;
    ServiceRegistryNotifier m_notifier;
};

} // namespace sq
