/*
 * Opens what a tapped search result points to. A hit with a place in the mushaf first moves the
 * reader and then, if it moved, brings the mushaf up through handOverToMushaf(); a failed move
 * shows a toast instead. Other hits push a study screen, open the exam or open a reciter. Reader,
 * screens and routes are reached through ports, where one set for testing wins over the real one.
 * The route functions come from setRoutes(), which has to be called before the stack can be
 * changed.
 */
#include "features/search/search_navigation.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/badges/app_new_features.h"
#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/menu/reader_menu_actions.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/reciters/reciter_navigation.h"
#include "features/search/search_targets.h"
#include "features/tasmee/exam/exam_entry.h"

#include <QtQml/QJSEngine>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

const QString kAyahFailure = u"تعذّر العثور على موضع هذه الآية في خريطة المصحف الليبي."_s;
const QString kPageFailure = u"لا توجد صفحة بهذا الرقم."_s;
const QString kSurahFailure = u"تعذّر فتح بداية هذه السورة في المصحف الليبي."_s;
const QString kJuzFailure = u"تعذّر فتح بداية هذا الجزء في المصحف الليبي."_s;
const QString kThumunFailure = u"تعذّر فتح هذا الموضع في المصحف الليبي."_s;

// The registry's reader controller, found on every call.
class ControllerReader final : public SearchReaderPort
{
public:
    // Without a controller the count is 0, so pageAction() refuses whatever page is asked for.
    int totalPages() const override
    {
        QuranController* c = controller();
        return c ? c->totalPages() : 0;
    }
    QFuture<bool> navigateToAyah(int surah, int ayah) override
    {
        QuranController* c = controller();
        return c ? c->navigateToAyah(surah, ayah) : QtFuture::makeReadyFuture(false);
    }
    QFuture<bool> openSearchResult(const QList<SearchCursorHit>& hits, int index, const QString& query) override
    {
        QuranController* c = controller();
        return c ? c->openSearchResult(hits, index, query) : QtFuture::makeReadyFuture(false);
    }
    // The result carries no success flag, and without a controller it is simply finished, so
    // pageAction() has to check the page before calling this.
    QFuture<void> navigateToPage(int page) override
    {
        QuranController* c = controller();
        return c ? c->navigateToPage(page) : QtFuture::makeReadyFuture();
    }
    QFuture<bool> navigateToSurah(int surah) override
    {
        QuranController* c = controller();
        return c ? c->navigateToSurah(surah) : QtFuture::makeReadyFuture(false);
    }
    QFuture<bool> navigateToJuz(int juz) override
    {
        QuranController* c = controller();
        return c ? c->navigateToJuz(juz) : QtFuture::makeReadyFuture(false);
    }
    QFuture<bool> navigateToThumnEntry(const ThumunModel& thumun) override
    {
        QuranController* c = controller();
        return c ? c->navigateToThumnEntry(thumun) : QtFuture::makeReadyFuture(false);
    }

private:
    static QuranController* controller()
    {
        QuranController* c = ServiceRegistry::global().tryFind<QuranController>();
        if (!c)
            debugLog(u"navigation: "_s, u"no reader controller for a search hit"_s);
        return c;
    }
};

SearchScreensPort realScreens()
{
    SearchScreensPort port;
    port.pushStudyScreen = [](const QString& screen, const QVariantMap& properties, QQuickItem* context) {
        return StudyScreens::instance()->push(screen, properties, context);
    };
    port.openExam = [](QQuickItem* context) { openExam(context); };
    port.markFeatureOpened = [](const QString& id) { markNewFeatureOpened(id); };
    port.reciterDownloads = [] { return ServiceRegistry::global().tryFind<QuranAudioDownloadController>() != nullptr; };
    port.openReciter = [](const QString& recitationId, QQuickItem* context) {
        ReciterNavigation::instance()->open(recitationId, context);
    };
    port.toast = [](QQuickItem* context, const QString& message) {
        // A toast needs an item that sits in a window; without one the message is dropped.
        if (!context || !context->window())
            return;
        ToastRequest request;
        request.message = message;
        request.icon = 0xF05A;
        AppToast::instance()->show(context, std::move(request));
    };
    return port;
}

// The routes given by setRoutes() are kept beside the test ones, so ending a test override brings
// them back. testReader is a plain pointer that is not owned here, so it must stay valid until it
// is replaced or set to null.
struct Ports
{
    SearchReaderPort* testReader = nullptr;
    std::optional<SearchScreensPort> testScreens;
    std::optional<MushafRoutes> testRoutes;
    MushafRoutes routes;
};

Ports& ports()
{
    static Ports p;
    return p;
}

SearchReaderPort& reader()
{
    static ControllerReader controllerReader;
    return ports().testReader ? *ports().testReader : controllerReader;
}

const SearchScreensPort& screens()
{
    static const SearchScreensPort real = realScreens();
    return ports().testScreens ? *ports().testScreens : real;
}

const MushafRoutes& routes()
{
    return ports().testRoutes ? *ports().testRoutes : ports().routes;
}

// Both the root route and the mushaf's own route count as places whose mushaf tab can be shown.
bool isShellRoute(const QString& route)
{
    return route == u"/"_s || route == QStringView(kMushafRoute);
}

// Awaits the reader's move, then hands over or tells why not.
CoFuture<void> toMushaf(QPointer<QQuickItem> context, int handoff, QFuture<bool> action, QString failure)
{
    bool moved = false;
    // An exception from the move counts as not moved, so the user gets the same toast as for a
    // false.
    try {
        moved = co_await onUiThread(action);
    } catch (...) {
        moved = false;
    }
    if (moved) {
        // A refusal is logged without a toast: the reader has already moved, so the failure text,
        // which speaks of the place, would not fit.
        if (!handOverToMushaf(MushafHandoff(handoff), routes()))
            debugLog(u"navigation: "_s, u"the mushaf route was refused"_s);
        co_return;
    }
    // The item may have been destroyed during the wait; the QPointer is then null and no toast is
    // shown.
    if (context && screens().toast)
        screens().toast(context, failure);
}

// Pages run from 1 to totalPages(): with 602 pages, 0 and 603 give false, and so the toast,
// without the reader being asked to move. For a valid page, finishing counts as success. An
// exception in the reader's future passes through then() to toMushaf(), which catches it.
QFuture<bool> pageAction(int page)
{
    SearchReaderPort& r = reader();
    if (page < 1 || page > r.totalPages())
        return QtFuture::makeReadyFuture(false);
    return r.navigateToPage(page).then([] { return true; });
}

// Gives the reader the tapped ayah as a position in a list of ayah hits, together with the query.
// Siblings that are not ayahs are dropped, because the reader's list holds surah and ayah pairs.
QFuture<bool> ayahAction(int surah, int ayah, const QString& query, const QList<SearchHit>& siblings)
{
    QList<SearchCursorHit> pairs;
    for (const SearchHit& sibling : siblings)
        if (const auto* target = searchTargetAs<AyahTarget>(sibling.target))
            pairs.append({target->surah, target->ayah});
    // The index counts in pairs, not in siblings: for siblings 2:255, a page and 3:1, a tap on 3:1
    // gives 1, not 2. An ayah missing from the list, as with no siblings, is opened on its own and
    // without the query.
    const qsizetype at = pairs.indexOf(SearchCursorHit{surah, ayah});
    if (at < 0)
        return reader().navigateToAyah(surah, ayah);
    return reader().openSearchResult(pairs, int(at), query);
}

} // namespace

QString mushafHandoffText(MushafHandoff handoff)
{
    switch (handoff) {
    case MushafHandoff::back: return u"MushafHandoff.back"_s;
    case MushafHandoff::replace: return u"MushafHandoff.replace"_s;
    case MushafHandoff::push: return u"MushafHandoff.push"_s;
    }
    // Reached by a value outside the enum. With no default in the switch, the compiler can warn
    // when a new enumerator lacks its case.
    return {};
}

// Returns false when the stack could not be changed as wanted. A mushaf already on top stays, then
// a shell in the stack is returned to, and without one the mushaf's route replaces the top or is
// pushed. An unset pop, popToFirst, replace or push counts as a refusal where it is needed; an
// unset showMushafTab does not.
bool handOverToMushaf(MushafHandoff handoff, const MushafRoutes& routes)
{
    if (!routes.routes) {
        debugLog(u"navigation: "_s, u"no navigator for the mushaf"_s);
        return false;
    }
    // Pops one route without looking at what lies below, so a caller that asks for back must know
    // the reader is there.
    if (handoff == MushafHandoff::back)
        return routes.pop && routes.pop();

    const QStringList stack = routes.routes();
    const QString mushaf = QString::fromUtf16(kMushafRoute);
    const auto showTab = [&] {
        if (routes.showMushafTab)
            routes.showMushafTab();
    };
    if (!stack.isEmpty() && stack.last() == mushaf) {
        showTab();
        return true;
    }
    // A shell below (or on top): back to it, on its mushaf tab.
    const qsizetype shell = [&] {
        // Searches from the bottom, so with more than one shell in the stack the lowest wins, and
        // those above it are popped too.
        for (qsizetype i = 0; i < stack.size(); ++i)
            if (isShellRoute(stack[i]))
                return i;
        return qsizetype(-1);
    }();
    if (shell >= 0) {
        bool ok = true;
        // A shell at the bottom is reached with a single popToFirst. Otherwise routes are popped
        // one by one: in a stack of 4 with the shell at index 1, depth runs 4, 3 and stops at 2,
        // so two pops leave the shell on top. A refused pop ends the loop and makes the result
        // false. A lone shell needs no pop at all.
        if (shell == 0 && stack.size() > 1)
            ok = routes.popToFirst && routes.popToFirst();
        else
            for (qsizetype depth = stack.size(); ok && depth > shell + 1; --depth)
                ok = routes.pop && routes.pop();
        showTab();
        return ok;
    }
    if (handoff == MushafHandoff::replace)
        return routes.replace && routes.replace(mushaf);
    return routes.push && routes.push(mushaf);
}

// Matched by name, so a tool and its browse feature must be spelled alike; a tool without a
// namesake gives no value.
std::optional<BrowseFeature> browseFeatureForTool(StudyToolId id)
{
    return browseFeatureByName(studyToolIdName(id));
}

// Tools with a case here have a destination of their own; the rest go to the shared browse screen
// if a feature bears their name. A new tool with neither gets a default destination, so add one of
// the two along with it.
StudyToolDestination studyToolDestination(StudyToolId id)
{
    using Kind = StudyToolDestination::Kind;
    const auto screen = [](const QString& name, QVariantMap properties = {}) {
        return StudyToolDestination{Kind::screen, name, std::move(properties)};
    };
    switch (id) {
    case StudyToolId::tafsir: return screen(u"TafsirBooksScreen"_s);
    case StudyToolId::mawsuah: return screen(u"MawsuahSectionsScreen"_s);
    case StudyToolId::awqafBooks: return screen(u"AwqafBooksScreen"_s);
    case StudyToolId::exam: return {Kind::exam, {}, {}};
    case StudyToolId::roots: return screen(u"CorpusRootsScreen"_s);
    case StudyToolId::names: return screen(u"CorpusNamesScreen"_s);
    case StudyToolId::nahw: return screen(u"NahwChaptersScreen"_s);
    case StudyToolId::qa: return screen(u"QaSetsScreen"_s);
    // This screen also serves the translations; the kind property tells the two uses apart.
    case StudyToolId::tafsirLibrary: return screen(u"LibraryPacksScreen"_s, {{u"kind"_s, u"tafsir"_s}});
    case StudyToolId::translations:
        return screen(u"LibraryPacksScreen"_s, {{u"kind"_s, u"translation"_s}, {u"title"_s, u"الترجمات"_s}});
    default: break;
    }
    const std::optional<BrowseFeature> feature = browseFeatureForTool(id);
    if (!feature)
        return {};
    // No start surah or ayah.
    return screen(u"FeatureBrowseScreen"_s,
                  {{u"feature"_s, browseFeatureName(*feature)}, {u"title"_s, browseFeatureTitle(*feature)}});
}

// Also serves as the test for a place in the mushaf, since openSearchHit() takes an empty text to
// mean a hit that opens a screen. A new place target therefore needs both a message here and an
// action there.
QString searchPlaceFailureMessage(const SearchHit& hit)
{
    if (searchTargetAs<AyahTarget>(hit.target))
        return kAyahFailure;
    if (searchTargetAs<PageTarget>(hit.target))
        return kPageFailure;
    if (searchTargetAs<SurahTarget>(hit.target))
        return kSurahFailure;
    if (searchTargetAs<JuzTarget>(hit.target))
        return kJuzFailure;
    if (searchTargetAs<ThumunTarget>(hit.target))
        return kThumunFailure;
    return {};
}

void SearchNavigation::setRoutes(MushafRoutes routes)
{
    ports().routes = std::move(routes);
}

void SearchNavigation::setReaderForTesting(SearchReaderPort* reader)
{
    ports().testReader = reader;
}

void SearchNavigation::setScreensForTesting(std::optional<SearchScreensPort> screens)
{
    ports().testScreens = std::move(screens);
}

// An empty optional ends the override, and routes() goes back to those given by setRoutes().
void SearchNavigation::setRoutesForTesting(std::optional<MushafRoutes> routes)
{
    ports().testRoutes = std::move(routes);
}

// For a place, the returned future finishes after the handover or the failure toast. For a hit
// that opens a screen it is ready at once and says nothing about whether the screen opened.
QFuture<void> SearchNavigation::openSearchHit(QQuickItem* context, const SearchHit& hit, MushafHandoff handoff,
                                              const QString& query, const QList<SearchHit>& siblings)
{
    // Every future is made here, outside the coroutine (gcc 12's rules for coroutines).
    const QString failure = searchPlaceFailureMessage(hit);
    QFuture<bool> action;
    if (const auto* ayah = searchTargetAs<AyahTarget>(hit.target))
        action = ayahAction(ayah->surah, ayah->ayah, query, siblings);
    else if (const auto* page = searchTargetAs<PageTarget>(hit.target))
        action = pageAction(page->page);
    else if (const auto* surah = searchTargetAs<SurahTarget>(hit.target))
        action = reader().navigateToSurah(surah->surah);
    else if (const auto* juz = searchTargetAs<JuzTarget>(hit.target))
        action = reader().navigateToJuz(juz->juz);
    else if (const auto* thumun = searchTargetAs<ThumunTarget>(hit.target))
        action = reader().navigateToThumnEntry(thumun->thumun);
    // The five targets that have a message are the same five that set the action above. For the
    // others the action is still a default QFuture, which must not be awaited, so they go on
    // below.
    if (!failure.isEmpty())
        return toMushaf(QPointer<QQuickItem>(context), int(handoff), action, failure).future();

    const SearchScreensPort& s = screens();
    if (const auto* tool = searchTargetAs<StudyToolTarget>(hit.target)) {
        openStudyTool(tool->tool, context);
    } else if (const auto* topic = searchTargetAs<MawsuahTopicTarget>(hit.target)) {
        // pushStudyScreen is called without a check, here and for books and tools, so a port
        // handed in for testing must set it.
        s.pushStudyScreen(u"MawsuahArticleScreen"_s,
                          {{u"collection"_s, u"assets/data/library/mawsuah"_s},
                           {u"topic"_s, topic->topicId},
                           {u"title"_s, topic->title},
                           {u"section"_s, topic->sectionTitle},
                           {u"headingIndex"_s, 0}},
                          context);
    } else if (const auto* book = searchTargetAs<LibraryBookTarget>(hit.target)) {
        s.pushStudyScreen(u"TafsirReaderScreen"_s,
                          {{u"bookId"_s, book->book.id}, {u"title"_s, book->book.titleAr}}, context);
    } else if (const auto* reciter = searchTargetAs<ReciterTarget>(hit.target)) {
        // Without a registered download controller the tap opens nothing. The check also stands
        // before openReciter, so a port that leaves out reciterDownloads need not set that either.
        if (s.reciterDownloads && s.reciterDownloads())
            s.openReciter(reciter->recitation.id, context);
    }
    return QtFuture::makeReadyFuture();
}

// Needs just the pop function, not the route list that handOverToMushaf() asks for, and passes on
// the pop's own result.
bool SearchNavigation::closeScreen()
{
    const MushafRoutes& r = routes();
    if (!r.pop) {
        debugLog(u"navigation: "_s, u"no navigator to close the search"_s);
        return false;
    }
    return r.pop();
}

SearchScreenNavigation* SearchScreenNavigation::instance()
{
    static SearchScreenNavigation* navigation = new SearchScreenNavigation;
    return navigation;
}

SearchScreenNavigation* SearchScreenNavigation::create(QQmlEngine*, QJSEngine*)
{
    SearchScreenNavigation* navigation = instance();
    // The engine would otherwise own the returned object and delete it when it goes, while
    // instance() keeps handing out the same pointer.
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

bool SearchScreenNavigation::close()
{
    return SearchNavigation::closeScreen();
}

// Takes the tool by name because QML calls it; a name that matches no tool is logged and opens
// nothing.
void SearchScreenNavigation::openStudyTool(const QString& name, QQuickItem* context)
{
    if (const std::optional<StudyToolId> id = studyToolIdByName(name))
        SearchNavigation::openStudyTool(*id, context);
    else
        debugLog(u"navigation: "_s, u"no study tool "_s + name);
}

// Shared by tapped tool hits and by QML through SearchScreenNavigation, so both mark the feature
// in the same way. The mark is set before the destination is worked out and does not depend on it.
void SearchNavigation::openStudyTool(StudyToolId id, QQuickItem* context)
{
    const SearchScreensPort& s = screens();
    s.markFeatureOpened(u"study."_s + studyToolIdName(id));
    const StudyToolDestination destination = studyToolDestination(id);
    switch (destination.kind) {
    case StudyToolDestination::Kind::exam:
        s.openExam(context);
        break;
    case StudyToolDestination::Kind::screen:
        s.pushStudyScreen(destination.screen, destination.properties, context);
        break;
    case StudyToolDestination::Kind::none:
        break;
    }
}

} // namespace sq
