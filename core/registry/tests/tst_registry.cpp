/*
 * Tests ServiceRegistry's rules for lookup, lazy creation, failure and teardown, and
 * OwnedController's hooks, using small service types declared here. Controllers and repositories
 * write to the shared log g_events from their hooks and destructors, so a test can compare the
 * exact order in which things ran. One registry member serves the whole run; QtTest calls init
 * before each test function, and that empties the registry and the log. Registry errors are read
 * as text through findFailure.
 */
#include "core/registry/controller_lifecycle.h"
#include "core/registry/service_registry.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Entries stand in the order the code ran: "init x" and "close x" from hooks, "~x" from
// destructors.
QStringList g_events;

class Repository
{
public:
    // Virtual because a CachedRepository is destroyed through a Repository pointer. The call to
    // name() does not reach the override: the derived part is gone by now, so a CachedRepository
    // also logs "~Repository".
    virtual ~Repository() { g_events << QStringLiteral("~") + name(); }
    virtual QString name() const { return QStringLiteral("Repository"); }
};

class CachedRepository final : public Repository
{
public:
    QString name() const override { return QStringLiteral("CachedRepository"); }
};

class ReaderController : public QObject, public ControllerLifecycle
{
    Q_OBJECT
public:
    explicit ReaderController(QString tag = QStringLiteral("reader"))
        : m_tag(std::move(tag))
    {
    }
    // The tag is a plain member, still alive in this body, so an AudioController logs "~audio"
    // from here.
    ~ReaderController() override { g_events << QStringLiteral("~") + m_tag; }
    void onInit() override { g_events << QStringLiteral("init ") + m_tag; }
    void onClose() override { g_events << QStringLiteral("close ") + m_tag; }
    QString tag() const { return m_tag; }

private:
    QString m_tag;
};

// Has its own Q_OBJECT so that its class name is AudioController, the name the expected close
// message carries.
class AudioController : public ReaderController
{
    Q_OBJECT
public:
    AudioController()
        : ReaderController(QStringLiteral("audio"))
    {
    }
    // Logs before it throws, so "close audio" proves that the hook was reached although it failed.
    void onClose() override
    {
        ReaderController::onClose();
        throw std::runtime_error("device gone");
    }
};

// Neither a QObject nor a ControllerLifecycle: the registry must hold it without hooks and has no
// QObject to give for it.
struct Plain
{
    int value = 0;
};

struct NeedsItself
{
};

// Gives the registry error's message, or an empty string when the lookup succeeds. Another
// exception type, such as a factory's runtime_error, passes through and fails the calling test.
QString findFailure(const std::function<void()>& lookup)
{
    try {
        lookup();
    } catch (const ServiceRegistryError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findOfAMissingTypeFailsClearly();
    void putRegistersForGood();
    void lazyFactoryRunsOnceOnFirstFind();
    void findCreatedNeverRunsAFactory();
    void lazyPutNeverOverridesARegistration();
    void putReplacesALazyFactoryNotYetRun();
    void secondPutKeepsTheFirstInstance();
    void factoriesTakeTheirInputsFromTheRegistry();
    void failedFactoryIsTriedAgain();
    void factoryCycleIsAClearError();
    void initHookRunsOnRegistrationOrCreation();
    void closeHooksRunNewestFirstThenInstancesGo();
    void ownedControllerGetsBothHooks();
    void objectsAreFoundByClassName();
    void eachRegistrationIsAnnounced();

private:
    ServiceRegistry m_registry;
};

void TestRegistry::init()
{
    // The registry goes first: destroying the last test's services writes "~" entries, which the
    // next line wipes. In the other order they would open the next test's log.
    m_registry.clear();
    g_events.clear();
}

void TestRegistry::findOfAMissingTypeFailsClearly()
{
    QVERIFY(!m_registry.isRegistered<Plain>());
    // A type that is no QObject is named with its namespace, while ReaderController below is named
    // by its bare class name.
    QCOMPARE(findFailure([this] { m_registry.find<Plain>(); }), QStringLiteral("service not registered: (anonymous namespace)::Plain"));
    QCOMPARE(findFailure([this] { m_registry.find<ReaderController>(); }), QStringLiteral("service not registered: ReaderController"));
    // tryFind reports the same absence as null where find throws.
    QCOMPARE(m_registry.tryFind<Plain>(), nullptr);
}

void TestRegistry::putRegistersForGood()
{
    auto plain = std::make_unique<Plain>();
    plain->value = 3;
    // The pointer is moved away here, so the test goes on with the returned reference, which must
    // be the very object find gives.
    Plain& put = m_registry.put(std::move(plain));
    QVERIFY(m_registry.isRegistered<Plain>());
    QCOMPARE(&m_registry.find<Plain>(), &put);
    QCOMPARE(m_registry.find<Plain>().value, 3);

    // Registered under an interface: found by the interface, not by the concrete type.
    m_registry.put<Repository>(std::make_unique<CachedRepository>());
    // The overridden name shows that the object kept its concrete type behind the interface.
    QCOMPARE(m_registry.find<Repository>().name(), QStringLiteral("CachedRepository"));
    QVERIFY(!m_registry.isRegistered<CachedRepository>());
}

void TestRegistry::lazyFactoryRunsOnceOnFirstFind()
{
    // Counts factory runs: 0 after registration, 1 after the first find and still 1 after the
    // second.
    int made = 0;
    QVERIFY(m_registry.lazyPut<Plain>([&made] {
        ++made;
        return std::make_unique<Plain>();
    }));
    QVERIFY(m_registry.isRegistered<Plain>());
    QCOMPARE(made, 0);
    Plain* first = &m_registry.find<Plain>();
    Plain* second = &m_registry.find<Plain>();
    QCOMPARE(first, second);
    QCOMPARE(made, 1);
}

void TestRegistry::findCreatedNeverRunsAFactory()
{
    // Null has two causes here: nothing is registered yet, and further down a factory is
    // registered but has not run.
    QCOMPARE(m_registry.findCreated<Plain>(), nullptr);
    int made = 0;
    m_registry.lazyPut<Plain>([&made] {
        ++made;
        return std::make_unique<Plain>();
    });
    QCOMPARE(m_registry.findCreated<Plain>(), nullptr);
    QCOMPARE(made, 0);
    Plain& created = m_registry.find<Plain>();
    QCOMPARE(m_registry.findCreated<Plain>(), &created);
    QCOMPARE(made, 1);
    // An instance given to put counts as created at once, with no find before it.
    ReaderController& eager = m_registry.put(std::make_unique<ReaderController>(QStringLiteral("eager")));
    QCOMPARE(m_registry.findCreated<ReaderController>(), &eager);
}

void TestRegistry::lazyPutNeverOverridesARegistration()
{
    ReaderController& eager = m_registry.put(std::make_unique<ReaderController>(QStringLiteral("eager")));
    // The false result is the sole sign of the refusal: no exception is thrown and the eager
    // instance stays.
    QVERIFY(!m_registry.lazyPut<ReaderController>([] {
        return std::make_unique<ReaderController>(QStringLiteral("lazy"));
    }));
    QCOMPARE(&m_registry.find<ReaderController>(), &eager);

    int secondFactory = 0;
    // The value 1 marks the first factory's product; one from the second factory would read 0.
    QVERIFY(m_registry.lazyPut<Plain>([] { auto p = std::make_unique<Plain>(); p->value = 1; return p; }));
    QVERIFY(!m_registry.lazyPut<Plain>([&] { ++secondFactory; return std::make_unique<Plain>(); }));
    QCOMPARE(m_registry.find<Plain>().value, 1);
    QCOMPARE(secondFactory, 0);
    // Creating the refused controller would have logged its init hook.
    QVERIFY(!g_events.contains(QStringLiteral("init lazy")));
}

void TestRegistry::putReplacesALazyFactoryNotYetRun()
{
    bool factoryRan = false;
    m_registry.lazyPut<ReaderController>([&] {
        factoryRan = true;
        return std::make_unique<ReaderController>(QStringLiteral("lazy"));
    });
    // A waiting factory gives way to put, unlike an existing instance, which the next test shows
    // being kept. Both registrations are for ReaderController, so the tag tells which one won.
    m_registry.put(std::make_unique<ReaderController>(QStringLiteral("eager")));
    QCOMPARE(m_registry.find<ReaderController>().tag(), QStringLiteral("eager"));
    QVERIFY(!factoryRan);
}

void TestRegistry::secondPutKeepsTheFirstInstance()
{
    ReaderController& first = m_registry.put(std::make_unique<ReaderController>(QStringLiteral("first")));
    // Must stand before the put that logs it. QtTest also fails the test if the announced message
    // does not come, so this line checks the text too.
    QTest::ignoreMessage(QtDebugMsg, "[ServiceRegistry] ReaderController is registered already; the first instance stays");
    ReaderController& second = m_registry.put(std::make_unique<ReaderController>(QStringLiteral("second")));
    QCOMPARE(&second, &first);
    QCOMPARE(m_registry.find<ReaderController>().tag(), QStringLiteral("first"));
    // The refused instance is destroyed without its init hook having run: "~second" appears but
    // "init second" does not.
    QCOMPARE(g_events, QStringList({QStringLiteral("init first"), QStringLiteral("~second")}));
}

void TestRegistry::factoriesTakeTheirInputsFromTheRegistry()
{
    int repositories = 0;
    m_registry.lazyPut<Repository>([&] {
        ++repositories;
        return std::make_unique<Repository>();
    });
    // The factory calls find while the outer find is still running, so the registry must allow a
    // nested lookup of another type.
    m_registry.lazyPut<ReaderController>([this] {
        // The input is created here, once, as a side effect.
        return std::make_unique<ReaderController>(m_registry.find<Repository>().name());
    });
    QCOMPARE(m_registry.find<ReaderController>().tag(), QStringLiteral("Repository"));
    m_registry.find<Repository>();
    // Two lookups, one inside the factory and one direct, share a single Repository.
    QCOMPARE(repositories, 1);
}

void TestRegistry::failedFactoryIsTriedAgain()
{
    int attempts = 0;
    m_registry.lazyPut<Plain>([&]() -> std::unique_ptr<Plain> {
        // The first attempt throws and the second succeeds, so attempts must end at 2.
        if (++attempts == 1)
            throw std::runtime_error("database locked");
        return std::make_unique<Plain>();
    });
    bool threw = false;
    try {
        m_registry.find<Plain>();
    } catch (const std::runtime_error& e) {
        // The factory's own exception comes out of find with its type and text kept, not wrapped
        // in a ServiceRegistryError.
        threw = QByteArray(e.what()) == "database locked";
    }
    QVERIFY(threw);
    // A failed run leaves the factory registered, which is what lets the next find try again.
    QVERIFY(m_registry.isRegistered<Plain>());
    m_registry.find<Plain>();
    QCOMPARE(attempts, 2);

    // A factory that returns null is a registry error, so find does not hand out a reference to
    // nothing.
    m_registry.lazyPut<Repository>([] { return std::unique_ptr<Repository>(); });
    QCOMPARE(findFailure([this] { m_registry.find<Repository>(); }),
             QStringLiteral("the factory of (anonymous namespace)::Repository gave nothing"));
}

void TestRegistry::factoryCycleIsAClearError()
{
    // The outer find runs this factory, whose inner find asks for the type still being made. The
    // registry must notice that and throw rather than recurse without end; the error passes out
    // through the factory.
    m_registry.lazyPut<NeedsItself>([this] {
        m_registry.find<NeedsItself>();
        return std::make_unique<NeedsItself>();
    });
    QCOMPARE(findFailure([this] { m_registry.find<NeedsItself>(); }),
             QStringLiteral("service cycle: (anonymous namespace)::NeedsItself needs itself"));
}

void TestRegistry::initHookRunsOnRegistrationOrCreation()
{
    m_registry.put(std::make_unique<ReaderController>(QStringLiteral("eager")));
    QCOMPARE(g_events, QStringList{QStringLiteral("init eager")});
    m_registry.lazyPut<AudioController>([] { return std::make_unique<AudioController>(); });
    // Still the one entry from put: registering a factory creates nothing, so no init hook runs.
    QCOMPARE(g_events.size(), 1);
    m_registry.find<AudioController>();
    // The second find returns the existing controller and adds no second "init audio".
    m_registry.find<AudioController>();
    QCOMPARE(g_events, QStringList({QStringLiteral("init eager"), QStringLiteral("init audio")}));
}

void TestRegistry::closeHooksRunNewestFirstThenInstancesGo()
{
    // Registered first but created last. The order of creation is reader, Repository, audio, and
    // teardown follows its reverse, not the order of registration.
    m_registry.lazyPut<AudioController>([] { return std::make_unique<AudioController>(); });
    m_registry.put(std::make_unique<ReaderController>(QStringLiteral("reader")));
    m_registry.put<Repository>(std::make_unique<Repository>());
    m_registry.find<AudioController>(); // created last
    // Drops the init entries so that the comparisons below start with the close hooks.
    g_events.clear();

    // The audio controller's close hook throws: logged, and the others still close.
    QTest::ignoreMessage(QtDebugMsg, "[ServiceRegistry] close of AudioController failed: device gone");
    m_registry.close();
    // Repository has no lifecycle hooks, so two entries come from three services.
    QCOMPARE(g_events, QStringList({QStringLiteral("close audio"), QStringLiteral("close reader")}));
    m_registry.close(); // once only
    QCOMPARE(g_events.size(), 2);
    QVERIFY(m_registry.isRegistered<ReaderController>()); // closed, not gone

    m_registry.clear();
    // Skips the two close entries. Here the Repository does show, between the controllers, as it
    // was created between them.
    QCOMPARE(g_events.mid(2), QStringList({QStringLiteral("~audio"), QStringLiteral("~Repository"), QStringLiteral("~reader")}));
    QVERIFY(!m_registry.isRegistered<ReaderController>());
}

void TestRegistry::ownedControllerGetsBothHooks()
{
    {
        // Works without the registry: the init hook has run by the time the owner is built, and
        // leaving the inner block runs the close hook before the destructor.
        OwnedController<ReaderController> owned(std::make_unique<ReaderController>(QStringLiteral("screen")));
        QCOMPARE(owned->tag(), QStringLiteral("screen"));
        QCOMPARE(g_events, QStringList{QStringLiteral("init screen")});
    }
    QCOMPARE(g_events, QStringList({QStringLiteral("init screen"), QStringLiteral("close screen"), QStringLiteral("~screen")}));
}

void TestRegistry::objectsAreFoundByClassName()
{
    m_registry.lazyPut<ReaderController>([] { return std::make_unique<ReaderController>(QStringLiteral("byname")); });
    m_registry.put(std::make_unique<Plain>());
    QVERIFY(m_registry.isRegisteredName(QStringLiteral("ReaderController")));
    QObject* found = m_registry.findObject(QStringLiteral("ReaderController"));
    QVERIFY(found);
    // The upcast gives both sides the same pointer type for QCOMPARE.
    QCOMPARE(found, static_cast<QObject*>(&m_registry.find<ReaderController>()));
    // An unknown name gives null here, not an exception; Services::find turns that null into its
    // "service not registered" error.
    QCOMPARE(m_registry.findObject(QStringLiteral("Missing")), nullptr);
    // A service that is no QObject has nothing to give QML.
    QCOMPARE(m_registry.findObject(QStringLiteral("(anonymous namespace)::Plain")), nullptr);
}

// A view that looks a service up can wait for one registered after it: a put and a factory
// are announced by name once registered; a put that keeps the first instance is not.
void TestRegistry::eachRegistrationIsAnnounced()
{
    // The spy must exist before the first put, as it records just the signals sent after its
    // creation.
    QSignalSpy registered(&m_registry.notifier(), &ServiceRegistryNotifier::registered);
    m_registry.put(std::make_unique<ReaderController>());
    QCOMPARE(registered.size(), 1);
    QCOMPARE(registered.at(0).at(0).toString(), QStringLiteral("ReaderController"));
    // Found already when the announcement comes.
    bool foundOnAnnouncement = false;
    // The lambda holds a local by reference and has no context object to end the connection, so it
    // is disconnected by hand before the test returns.
    const auto c = QObject::connect(&m_registry.notifier(), &ServiceRegistryNotifier::registered, [&] {
        foundOnAnnouncement = m_registry.isRegistered<Repository>();
    });
    m_registry.lazyPut<Repository>([] { return std::make_unique<CachedRepository>(); });
    QObject::disconnect(c);
    QVERIFY(foundOnAnnouncement);
    // One announcement for the put and one for the lazyPut, whose factory has not run.
    QCOMPARE(registered.size(), 2);
    m_registry.put(std::make_unique<ReaderController>(QStringLiteral("second")));
    QCOMPARE(registered.size(), 2);
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
