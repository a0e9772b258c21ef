// The study places' views in their Qt Quick test: the study marks over a store in memory that
// each test fills, the screens the places open recorded instead of pushed, the real toast and
// the palette switch; the sample assets behind the hub and the corpus; grabbed images go
// beside the test binary.
#include "core/async/clock.h"
#include "core/badges/app_new_features.h"
#include "core/kit/app_toast.h"
#include "core/prefs/preference_store.h"
#include "core/study_marks/study_marks.h"
#include "core/theme/gallery_palette.h"
#include "features/search/search_gallery.h"
#include "features/search/search_navigation.h"
#include "features/study/shared/study_place_opening.h"
#include "features/study_tools/places/study_place_openers.h"
#include "features/study_tools/places/study_place_rows.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace {

using namespace Qt::Literals::StringLiterals;

// Nothing but prepare() creates the store and the marks, so it must run before save(), visit() or
// a read of the marks, all of which dereference m_marks.
class PlacesTestHooks : public QObject
{
    Q_OBJECT
    // "screen" for each study screen pushed.
    Q_PROPERTY(QStringList pushed READ pushed NOTIFY changed)

public:
    // The openers are installed before the ports are read. The place ports start as a copy of the
    // registered ones with only push replaced, while the search screens are built from an empty
    // port, so each entry set there is given here.
    PlacesTestHooks()
    {
        sq::SearchGallery::ensureServices();
        sq::installStudyPlaceOpeners();
        sq::StudyPlacePorts ports = sq::StudyPlacePorts::registered();
        ports.push = [this](const QString& screen, const QVariantMap&, QObject*) { return record(screen); };
        sq::StudyPlacePorts::setForTesting(ports);
        sq::SearchScreensPort screens;
        screens.pushStudyScreen = [this](const QString& screen, const QVariantMap&, QQuickItem*) { return record(screen); };
        screens.openExam = [](QQuickItem*) {};
        screens.markFeatureOpened = [](const QString& id) { sq::markNewFeatureOpened(id); };
        sq::SearchNavigation::setScreensForTesting(screens);
    }
    ~PlacesTestHooks() override
    {
        // The overrides hold lambdas that capture this object, so they are withdrawn before it
        // goes away.
        sq::StudyPlacePorts::setForTesting(std::nullopt);
        sq::StudyPlacesViewPorts::setForTesting(std::nullopt);
        sq::SearchNavigation::setScreensForTesting(std::nullopt);
    }

    QStringList pushed() const { return m_pushed; }

    // A fresh store for the views made after it.
    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_pushed.clear();
        // The marks go before the store is replaced, because they were handed a raw pointer to the
        // old one.
        m_marks.reset();
        m_store = std::make_unique<sq::MemoryPreferenceStore>();
        m_marks = std::make_unique<sq::StudyMarks>(
            [this] { return QtFuture::makeReadyFuture<sq::PreferenceStore*>(m_store.get()); });
        // Starting from the registered ports keeps the real toast and place opening; only the
        // marks, preferences, clock and push are swapped.
        sq::StudyPlacesViewPorts ports = sq::StudyPlacesViewPorts::registered();
        ports.marks = m_marks.get();
        ports.prefs = m_store.get();
        ports.clock = &m_clock;
        ports.push = [this](const QString& screen, const QVariantMap&, QObject*) { return record(screen); };
        sq::StudyPlacesViewPorts::setForTesting(ports);
        emit changed();
    }
    // Saved places, the first the newest: {tool, key, title, subtitle?, note?, args?}; and the
    // visits, the last one the last place.
    Q_INVOKABLE void save(const QVariantList& places)
    {
        // Walks from the last place to the first, waiting for each write, so that the first one
        // given is saved last and ends up newest.
        for (qsizetype i = places.size() - 1; i >= 0; --i)
            m_marks->toggle(placeOf(places[i].toMap())).waitForFinished();
    }
    Q_INVOKABLE void visit(const QVariantList& places)
    {
        for (const QVariant& place : places)
            m_marks->visit(placeOf(place.toMap())).waitForFinished();
    }
    Q_INVOKABLE QStringList savedKeys() const
    {
        QStringList keys;
        for (const sq::StudyPlace& place : m_marks->saved())
            keys << place.key;
        return keys;
    }
    Q_INVOKABLE QString noteOf(const QString& id) const
    {
        // An empty string stands both for a place without a note and for an id that is not saved.
        for (const sq::StudyPlace& place : m_marks->saved())
            if (place.id() == id)
                return place.note.value_or(QString());
        return {};
    }
    Q_INVOKABLE int recentCount() const { return int(m_marks->recent().size()); }
    Q_INVOKABLE bool marksLoaded() const { return m_marks->isLoaded(); }
    Q_INVOKABLE bool isNew(const QString& feature) const
    {
        // The features are registered first, so the answer does not depend on whether a view did
        // so earlier.
        sq::ensureNewFeaturesRegistered();
        return sq::NewBadges::instance()->isNew(feature);
    }

signals:
    void changed();

private:
    bool record(const QString& screen)
    {
        // Returning true tells the caller that the screen was pushed, though only its name is kept
        // and the properties are dropped.
        m_pushed.append(screen);
        emit changed();
        return true;
    }
    sq::StudyPlace placeOf(const QVariantMap& map) const
    {
        sq::StudyPlace place;
        place.tool = map.value(u"tool"_s).toString();
        place.key = map.value(u"key"_s).toString();
        place.title = map.value(u"title"_s).toString();
        if (map.contains(u"subtitle"_s))
            place.subtitle = map.value(u"subtitle"_s).toString();
        if (map.contains(u"note"_s))
            place.note = map.value(u"note"_s).toString();
        const QVariantMap args = map.value(u"args"_s).toMap();
        // A text argument stays text and any other value goes through toInt(), so a script's 7.0
        // is stored as the integer 7, the type openers look for in an id.
        for (auto it = args.cbegin(); it != args.cend(); ++it) {
            if (it.value().typeId() == QMetaType::QString)
                place.args.insert(it.key(), it.value().toString());
            else
                place.args.insert(it.key(), it.value().toInt());
        }
        // "ago" counts minutes before the fixed clock: with the clock at 10:00, 90 gives 08:30.
        // Without it the place is dated now.
        place.atMs = m_clock.nowMs() - map.value(u"ago"_s, 0).toLongLong() * 60'000;
        return place;
    }

    // Declared before m_marks so that it is destroyed after it; the marks point into this store.
    std::unique_ptr<sq::MemoryPreferenceStore> m_store;
    std::unique_ptr<sq::StudyMarks> m_marks;
    // A fixed moment keeps the relative times in the rows and grabbed images the same on every
    // run.
    sq::ManualClock m_clock{QDateTime(QDate(2026, 12, 20), QTime(10, 0)).toMSecsSinceEpoch()};
    QStringList m_pushed;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // The engine owns the hooks as their parent, since a context property takes no ownership;
    // destroying the engine therefore also clears the port overrides.
    auto* hooks = new PlacesTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("placesTest"), hooks);
}

#include "study_places_qml_setup.moc"
