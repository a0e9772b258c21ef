#pragma once

// Turning a chosen search hit into a destination. A mushaf place (an ayah, a page, a surah, a
// juz, a thumun) first moves the reader; only when that succeeded is the user handed over to
// the reader (MushafHandoff), else a toast tells why and nothing moves. A tool, a topic, a book
// or a reciter opens its screen on top of the caller. The reader, the routes and the screens
// are ports: start-up hands in the root navigator's routes, tests hand in their own. UI thread.

#include "core/study_marks/study_places.h"
#include "core/study_marks/study_tools.h"
#include "packages/quran_search/search_ranking.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct SearchCursorHit;
struct ThumunModel;

// In this order.
enum class MushafHandoff {
    back,    // the reader is below the caller: pop the caller
    replace, // replace the caller's route with the mushaf route
    push,    // push the mushaf route over the caller
};
// "MushafHandoff.back", ...
QString mushafHandoffText(MushafHandoff handoff);

inline constexpr char16_t kMushafRoute[] = u"/quran/mushaf";

// The root navigator's routes, bottom first, and what a hand-over asks of it.
struct MushafRoutes
{
    std::function<QStringList()> routes;
    std::function<bool()> pop;
    std::function<bool(const QString& route)> replace;
    std::function<bool(const QString& route)> push;
    // Pops every route above the first.
    std::function<bool()> popToFirst;
    // The shell shows its mushaf tab.
    std::function<void()> showMushafTab;
};

// Hands the user over to the reader. "/" and "/quran/mushaf" are the same shell: a replace or
// push that would stack a second shell over one below pops back to that shell and selects its
// mushaf tab instead; a replace or push while the mushaf route is on top does nothing (beyond
// selecting the tab). False when the routes refused.
bool handOverToMushaf(MushafHandoff handoff, const MushafRoutes& routes);

// The reader a hit moves.
class SearchReaderPort
{
public:
    virtual ~SearchReaderPort() = default;
    virtual int totalPages() const = 0;
    virtual QFuture<bool> navigateToAyah(int surah, int ayah) = 0;
    virtual QFuture<bool> openSearchResult(const QList<SearchCursorHit>& hits, int index, const QString& query) = 0;
    virtual QFuture<void> navigateToPage(int page) = 0;
    virtual QFuture<bool> navigateToSurah(int surah) = 0;
    virtual QFuture<bool> navigateToJuz(int juz) = 0;
    virtual QFuture<bool> navigateToThumnEntry(const ThumunModel& thumun) = 0;
};

// What the other hits open, and the toast.
struct SearchScreensPort
{
    std::function<bool(const QString& screen, const QVariantMap& properties, QQuickItem* context)> pushStudyScreen;
    std::function<void(QQuickItem* context)> openExam;
    std::function<void(const QString& id)> markFeatureOpened;
    // Whether a download controller is registered: reciter hits open only while one is.
    std::function<bool()> reciterDownloads;
    std::function<void(const QString& recitationId, QQuickItem* context)> openReciter;
    std::function<void(QQuickItem* context, const QString& message)> toast;
};

// Where a study tool leads.
struct StudyToolDestination
{
    enum class Kind { screen, exam, none };
    Kind kind = Kind::none;
    QString screen;         // a study screen by name (StudyScreens)
    QVariantMap properties; // what it is given
};
// The browse feature of the same name (irab, wordMeanings, ...), none for the other tools.
std::optional<BrowseFeature> browseFeatureForTool(StudyToolId id);
StudyToolDestination studyToolDestination(StudyToolId id);
// The failure message of a mushaf target's kind; empty for the other targets.
QString searchPlaceFailureMessage(const SearchHit& hit);

class SearchNavigation
{
public:
    SearchNavigation() = delete;

    // Start-up's root navigator.
    static void setRoutes(MushafRoutes routes);
    // For tests: null restores the registry's reader controller; an empty port the real screens.
    static void setReaderForTesting(SearchReaderPort* reader);
    static void setScreensForTesting(std::optional<SearchScreensPort> screens);
    static void setRoutesForTesting(std::optional<MushafRoutes> routes);

    // Opens what the hit's target names; finishes once the destination opened or the failure
    // was shown. `siblings`: the ayah hits the reader's search cursor may step through.
    static QFuture<void> openSearchHit(QQuickItem* context, const SearchHit& hit, MushafHandoff handoff,
                                       const QString& query = {}, const QList<SearchHit>& siblings = {});
    // Marks the tool's badge seen ("study." and its name) and opens its screen.
    static void openStudyTool(StudyToolId id, QQuickItem* context = nullptr);
    // Pops the search screen's route.
    static bool closeScreen();
};

// The screens' side of the navigation. In QML: the singleton SearchScreenNavigation.
class SearchScreenNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static SearchScreenNavigation* instance();
    static SearchScreenNavigation* create(QQmlEngine*, QJSEngine*);

    // Leaves the search screen (Escape, the close button).
    Q_INVOKABLE bool close();
    // A tool by its stored name ("tafsir", ...).
    Q_INVOKABLE void openStudyTool(const QString& name, QQuickItem* context = nullptr);

private:
    SearchScreenNavigation() = default;
};

} // namespace sq
