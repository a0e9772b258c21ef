/*
 * Prepares the QML engine for the search screen's tests and gives their QML a `searchTest` object
 * to drive and observe the screen. The object puts a recording reader and its own route stack into
 * SearchNavigation, so opening a hit leaves a text in the reader's log or a change in the stack
 * instead of reaching a real reader. prepare() resets the log, stack, tab count, palette and
 * history, and has to run before each screen is made. The engine owns the object.
 */
#include "core/theme/gallery_palette.h"
#include "features/quran/controller/quran_controller.h"
#include "features/search/search_gallery.h"
#include "features/search/search_history.h"
#include "features/search/search_navigation.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// A reader that records where it was sent.
class RecordingReader final : public sq::SearchReaderPort
{
public:
    // A reader call emits no changed(), so readerCalls has to be read anew after the action under
    // test.
    QStringList calls;

    int totalPages() const override { return 602; }
    QFuture<bool> navigateToAyah(int surah, int ayah) override
    {
        calls.append(QStringLiteral("ayah %1:%2").arg(surah).arg(ayah));
        return QtFuture::makeReadyFuture(true);
    }
    QFuture<bool> openSearchResult(const QList<sq::SearchCursorHit>& hits, int index, const QString& query) override
    {
        // value() gives a default hit for an index outside the list, so a wrong index shows up in
        // the recorded text instead of stopping the test.
        calls.append(QStringLiteral("cursor %1 of %2 at %3:%4 for %5")
                         .arg(index)
                         .arg(hits.size())
                         .arg(hits.value(index).surah)
                         .arg(hits.value(index).ayah)
                         .arg(query));
        return QtFuture::makeReadyFuture(true);
    }
    QFuture<void> navigateToPage(int page) override
    {
        calls.append(QStringLiteral("page %1").arg(page));
        return QtFuture::makeReadyFuture();
    }
    QFuture<bool> navigateToSurah(int surah) override
    {
        calls.append(QStringLiteral("surah %1").arg(surah));
        return QtFuture::makeReadyFuture(true);
    }
    QFuture<bool> navigateToJuz(int juz) override
    {
        calls.append(QStringLiteral("juz %1").arg(juz));
        return QtFuture::makeReadyFuture(true);
    }
    QFuture<bool> navigateToThumnEntry(const sq::ThumunModel&) override
    {
        calls.append(QStringLiteral("thumun"));
        return QtFuture::makeReadyFuture(true);
    }
};

// The screen's world: the services the search reads, a route stack, the reader, the history.
class SearchTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList routes READ routes NOTIFY changed)
    Q_PROPERTY(QStringList readerCalls READ readerCalls NOTIFY changed)
    Q_PROPERTY(int tabShown READ tabShown NOTIFY changed)

public:
    SearchTestHooks()
    {
        sq::SearchGallery::ensureServices();
        sq::SearchNavigation::setReaderForTesting(&m_reader);
        sq::MushafRoutes routes;
        routes.routes = [this] { return m_routes; };
        routes.pop = [this] {
            // The first route is never popped: with one route left this reports false and leaves
            // the stack alone.
            if (m_routes.size() < 2)
                return false;
            m_routes.removeLast();
            emit changed();
            return true;
        };
        // Like popToFirst below, this needs a stack that is not empty, so prepare() must have been
        // given at least one route.
        routes.replace = [this](const QString& route) {
            m_routes.last() = route;
            emit changed();
            return true;
        };
        routes.push = [this](const QString& route) {
            m_routes.append(route);
            emit changed();
            return true;
        };
        routes.popToFirst = [this] {
            m_routes = {m_routes.first()};
            emit changed();
            return true;
        };
        routes.showMushafTab = [this] {
            ++m_tabShown;
            emit changed();
        };
        sq::SearchNavigation::setRoutesForTesting(routes);
    }
    // SearchNavigation holds a plain pointer to m_reader, so it is taken back before that member
    // is destroyed.
    ~SearchTestHooks() override { sq::SearchNavigation::setReaderForTesting(nullptr); }

    QStringList routes() const { return m_routes; }
    QStringList readerCalls() const { return m_reader.calls; }
    int tabShown() const { return m_tabShown; }

    // Before a screen is made: the palette, the recent searches (newest first), the routes.
    Q_INVOKABLE void prepare(bool dark, const QStringList& history, const QStringList& routes)
    {
        sq::publishGalleryPalette(dark);
        m_routes = routes;
        m_reader.calls.clear();
        m_tabShown = 0;
        sq::SearchHistory& h = sq::SearchHistory::instance();
        h.clear();
        // The last text remembered comes first in the history, so the list is replayed from its
        // end: for A, B it remembers B and then A, which leaves A on top.
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            h.remember(*it);
        emit changed();
    }

signals:
    void changed();

private:
    RecordingReader m_reader;
    QStringList m_routes;
    int m_tabShown = 0;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new SearchTestHooks;
    // A context property does not take ownership; the parent ties the hooks' life to the engine's.
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("searchTest"), hooks);
}

#include "search_qml_setup.moc"
