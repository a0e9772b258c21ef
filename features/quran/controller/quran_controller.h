#pragma once

#include "features/quran/controller/ayah_range.h"
#include "features/quran/controller/index_titles.h"
#include "features/quran/controller/quran_reader_sources.h"
#include "features/quran/controller/return_anchor.h"

#include "core/async/clock.h"
#include "core/async/shared_result.h"
#include "core/registry/controller_lifecycle.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// The header values of one printed page.
struct MushafPageChrome
{
    Q_GADGET
    Q_PROPERTY(int page MEMBER page)
    Q_PROPERTY(QString surahName MEMBER surahName)
    Q_PROPERTY(int juz MEMBER juz)

public:
    int page = 0;
    QString surahName; // possibly empty
    int juz = 0;       // 0 when unknown
    bool operator==(const MushafPageChrome&) const = default;
};

// Where a thumun opens: its opening verse and the printed page on which that ayah starts.
struct ThumnOpeningLocation
{
    int surah = 0;
    int ayah = 0;
    int page = 0;
    bool operator==(const ThumnOpeningLocation&) const = default;
};

// A thumun whose opening was resolved, to a location or to nothing.
struct ResolvedThumnOpening
{
    std::optional<ThumnOpeningLocation> location;
    bool operator==(const ResolvedThumnOpening&) const = default;
};

struct SearchCursorHit
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const SearchCursorHit&) const = default;
};

// The search hits the reader steps through, and the one shown.
struct SearchCursor
{
    QString query;
    QList<SearchCursorHit> hits;
    int index = 0;
    bool operator==(const SearchCursor&) const = default;
};

// What describePage tells of any page.
struct PageDescription
{
    int juz = 0;
    QString surah;
    bool operator==(const PageDescription&) const = default;
};

// Owns the reading position of the printed mushaf and what the reader shows about it: the
// current page with its surah, juz, hizb, quarter and thumun, the highlighted ayah, the search
// cursor, the return card's page, the header values of every page and the ayah range
// selection. Every navigation stores the page under "quran_last_page"; onInit() restores it.
// Page turns never wait: header values arrive later, and answers for a page that is no longer
// current are dropped. UI thread only; registered lazily in the service registry.
class QuranController : public QObject, public ControllerLifecycle
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered service: Services.find(\"QuranController\")")

    Q_PROPERTY(QVariantList surahs READ surahsForQml NOTIFY surahsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int totalPages READ totalPages CONSTANT)
    Q_PROPERTY(QVariant returnPage READ returnPageForQml NOTIFY returnPageChanged)
    Q_PROPERTY(QString surahName READ surahName NOTIFY surahNameChanged)
    Q_PROPERTY(int displaySurah READ displaySurah NOTIFY displaySurahChanged)
    Q_PROPERTY(int currentJuz READ currentJuz NOTIFY currentJuzChanged)
    Q_PROPERTY(int currentHizb READ currentHizb NOTIFY currentHizbChanged)
    Q_PROPERTY(int currentQuarter READ currentQuarter NOTIFY currentQuarterChanged)
    Q_PROPERTY(int currentThumnId READ currentThumnId NOTIFY currentThumnIdChanged)
    Q_PROPERTY(QVariant highlightedAyah READ highlightedAyahForQml NOTIFY highlightedAyahChanged)
    Q_PROPERTY(int highlightSerial READ highlightSerial NOTIFY highlightSerialChanged)
    Q_PROPERTY(QVariant fahrasTabRequest READ fahrasTabRequestForQml WRITE setFahrasTabRequestForQml NOTIFY fahrasTabRequestChanged)
    Q_PROPERTY(QVariant searchCursor READ searchCursorForQml NOTIFY searchCursorChanged)
    Q_PROPERTY(bool isContentPage READ isContentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int displayPageNumber READ displayPageNumber NOTIFY currentPageChanged)
    Q_PROPERTY(sq::AyahRangeSelection* rangeSelection READ rangeSelection CONSTANT)

public:
    static constexpr int kTotalPages = 602;
    static constexpr qint64 kAyahHighlightMs = 8000;
    static constexpr qint64 kLastReadWidgetDelayMs = 600;

    // Called with the last-read page and its surah name once page turning pauses (the
    // home-screen last-read widget; the desktop has none, so by default nothing is called).
    using LastReadWidgetUpdate = std::function<void(int page, const QString& surahName)>;

    // With the repositories registered in ServiceRegistry::global() (throws
    // ServiceRegistryError when one is missing).
    explicit QuranController(QObject* parent = nullptr);
    QuranController(QuranRepository& text, ThumunRepository& thumuns, LibyanMushafGeometryRepository& geometry,
                    Clock& clock = Clock::system(), QObject* parent = nullptr);
    explicit QuranController(std::shared_ptr<QuranReaderSources> sources, Clock& clock = Clock::system(),
                             QObject* parent = nullptr);
    ~QuranController() override;

    void setLastReadWidgetUpdate(LastReadWidgetUpdate update) { m_lastReadWidgetUpdate = std::move(update); }

    // Life cycle: onInit() loads the surahs and the thumun table side by side, then restores
    // the stored page; onClose() stops the highlight timer and flushes the last-read widget.
    void onInit() override;
    void onClose() override;
    // Finished once the start (surahs, thumun table, stored page) is over.
    QFuture<void> bootstrapped() const;

    // Observable values.
    const QList<SurahModel>& surahs() const { return m_surahs; }
    bool isLoading() const { return m_isLoading; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return kTotalPages; }
    std::optional<int> returnPage() const { return m_returnPage; }
    const QString& surahName() const { return m_surahName; }
    int displaySurah() const { return m_displaySurah; }
    int currentJuz() const { return m_place.juz; }
    int currentHizb() const { return m_place.hizb; }
    int currentQuarter() const { return m_place.quarter; }
    int currentThumnId() const { return m_place.id; }
    const std::optional<LibyanAyahRegion>& highlightedAyah() const { return m_highlightedAyah; }
    int highlightSerial() const { return m_highlightSerial; }
    std::optional<int> fahrasTabRequest() const { return m_fahrasTabRequest; }
    // The index screen asks for a tab here, and sets it back to none once it selected it.
    void setFahrasTabRequest(std::optional<int> tab);
    const std::optional<SearchCursor>& searchCursor() const { return m_searchCursor; }
    AyahRangeSelection* rangeSelection() { return &m_rangeSelection; }

    // Other state.
    ReturnAnchor& returnAnchor() { return m_returnAnchor; }
    bool userNavigated() const { return m_userNavigated; }
    // The page and name waiting for the last-read widget.
    std::optional<std::pair<int, QString>> pendingLastRead() const { return m_pendingLastRead; }

    Q_INVOKABLE void setReaderLeafSpan(int span) { m_returnAnchor.setLeafSpan(span); }
    Q_INVOKABLE void setReaderBrowsing(bool browsing) { m_returnAnchor.setBrowsing(browsing); }

    // Navigation. The boolean answers say whether the target was found; without it nothing
    // changes.
    Q_INVOKABLE QFuture<void> navigateToPage(int page);
    Q_INVOKABLE QFuture<bool> navigateToAyah(int surah, int ayah);
    Q_INVOKABLE QFuture<bool> navigateToSurah(int surah);
    Q_INVOKABLE QFuture<bool> navigateToOpeningAyah(int surah);
    QFuture<bool> navigateToThumnEntry(const ThumunModel& thumn);
    Q_INVOKABLE QFuture<bool> navigateToJuz(int juz);
    Q_INVOKABLE QFuture<bool> navigateToNaqza(int naqza);
    QFuture<bool> openSearchResult(const QList<SearchCursorHit>& hits, int index, const QString& query);
    // Moves one hit in the direction of the step's sign, skipping hits without geometry.
    Q_INVOKABLE QFuture<void> stepSearchCursor(int step);
    Q_INVOKABLE void dismissSearchCursor();

    // Highlight; a clearAfter timer clears it later.
    void highlightAyah(const LibyanAyahRegion& region, std::optional<qint64> clearAfterMs = std::nullopt);
    Q_INVOKABLE void clearHighlight();

    // The return card: the reader's dwell fired, or the user swiped the card away.
    Q_INVOKABLE void settleReading();
    Q_INVOKABLE void resetReading();
    Q_INVOKABLE void flushLastReadWidget();

    bool isContentPage() const { return m_currentPage >= 1 && m_currentPage <= kTotalPages; }
    int displayPageNumber() const { return isContentPage() ? m_currentPage : 0; }

    // Page header values: computed once per page (again while the name is empty) and then
    // served synchronously by the peek. A failure of the display-surah lookup propagates.
    Q_INVOKABLE QFuture<MushafPageChrome> resolveChromeForLibyanPage(int page);
    std::optional<MushafPageChrome> peekChromeForLibyanPage(int page) const;
    // For QML: the cached chrome, or null; chromeResolved(page) tells when one arrives.
    Q_INVOKABLE QVariant peekChrome(int page) const;
    QFuture<PageDescription> describePage(int page);

    // Thumun openings and titles, shared by concurrent callers and kept for the run.
    QFuture<std::optional<ThumnOpeningLocation>> resolveThumnOpeningLocation(const ThumunModel& thumn);
    std::optional<ResolvedThumnOpening> peekThumnOpeningLocation(const ThumunModel& thumn) const;
    QFuture<QString> resolveThumnDisplayTitle(const ThumunModel& thumn);
    std::optional<QString> peekThumnDisplayTitle(const ThumunModel& thumn) const;
    // The index screen fills these when it warms the thumun list in one batch.
    void putThumnOpeningLocation(int thumnId, std::optional<ThumnOpeningLocation> location);
    void putThumnDisplayTitle(int thumnId, const QString& title);

    // The vocalised name of a surah, by number when it is a loaded one, else by its folded
    // name; the name unchanged when neither finds it.
    Q_INVOKABLE QString vocalizedSurahName(const QString& name, int number = 0) const;
    // Surah to the juz of its first ayah; the first answer is kept for the run.
    QFuture<QMap<int, int>> getSurahStartJuzMap();
    // The words of the five index tabs, worked out once from the texts of all verses and kept
    // for the run (the text repository sits below the index titles, so they are kept here). A
    // failure reaches the caller and keeps nothing: the next call tries again.
    Q_INVOKABLE QFuture<sq::FahrasTabLabels> getFahrasTabLabels();
    // For QML: the labels once worked out (as found, with marks; forUiTabs() is the tabs'
    // form), or null; fahrasTabLabelsResolved() tells when they arrive.
    Q_INVOKABLE QVariant peekFahrasTabLabels() const;

    // The thumun table (empty before it is loaded).
    QList<ThumunModel> allThumuns() const { return m_sources->allThumuns(); }
    QList<ThumunModel> firstThumnPerHizb() const { return m_sources->firstThumnPerHizb(); }
    QList<ThumunModel> firstThumnPerJuz() const { return m_sources->firstThumnPerJuz(); }
    QList<ThumunModel> firstThumnPerNaqza() const { return m_sources->firstThumnPerNaqza(); }

    // Forwarded unchanged.
    QFuture<QList<LibyanAyahRegion>> listAyahsOnPage(int page) { return m_sources->listAyahsOnPage(page); }
    QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int surah, int ayah) { return m_sources->getAyah(surah, ayah); }
    QFuture<std::optional<LibyanPageMetrics>> getPageMetrics(int page) { return m_sources->getPageMetrics(page); }
    // (x, y) in page-normalised coordinates.
    QFuture<std::optional<LibyanAyahRegion>> hitTestAyah(int page, double x, double y)
    {
        return m_sources->hitTest(QPointF(x, y), page);
    }
    QFuture<std::optional<VerseModel>> getVerse(int surah, int ayah) { return m_sources->getVerse(surah, ayah); }
    QFuture<QList<JuzStartRow>> getJuzStarts() { return m_sources->getAllJuzStarts(); }
    // Every verse in mushaf order (the same shared list from the first success on), and the
    // thumun table's load (the settled page's cue reads both).
    QFuture<QList<VerseModel>> getAllVerses() { return m_sources->getAllVerses(); }
    QFuture<void> initThumuns() { return m_sources->initThumuns(); }

    // QML faces of the values above.
    QVariantList surahsForQml() const { return m_surahsForQml; }
    QVariant returnPageForQml() const;
    QVariant highlightedAyahForQml() const;
    QVariant fahrasTabRequestForQml() const;
    void setFahrasTabRequestForQml(const QVariant& tab);
    QVariant searchCursorForQml() const;

signals:
    void surahsChanged();
    void isLoadingChanged();
    void currentPageChanged();
    void returnPageChanged();
    void surahNameChanged();
    void displaySurahChanged();
    void currentJuzChanged();
    void currentHizbChanged();
    void currentQuarterChanged();
    void currentThumnIdChanged();
    void highlightedAyahChanged();
    void highlightSerialChanged();
    void fahrasTabRequestChanged();
    void searchCursorChanged();
    // A page's chrome entered the cache.
    void chromeResolved(int page);
    void fahrasTabLabelsResolved();

private:
    struct ThumunPlace
    {
        int juz = 0, hizb = 0, quarter = 0, id = 0;
    };

    QFuture<void> bootstrap();
    QFuture<void> loadSurahs();
    void restoreLastPage(std::optional<int> saved);
    void updatePageInfo(int page);
    void refreshThumunChrome(int page);
    void updateGeometrySurahName(int page);
    QFuture<std::optional<LibyanAyahRegion>> firstAyahOnLibyanPage(int page);
    // The juz of the thumun holding the page's first ayah; 0 for any failure or no answer.
    QFuture<int> juzOfPage(int page);
    QString surahNameOf(int surah) const;
    QFuture<bool> showCursor(const SearchCursor& cursor);
    QFuture<void> stepFrom(SearchCursor cursor, int position, int direction);
    void scheduleLastReadWidget(int page, const QString& name);

    // Sets a value and notifies, unless it holds that value already.
    template <class T>
    void assign(T& field, T value, void (QuranController::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }
    void setSurahs(QList<SurahModel> surahs);
    void setIsLoading(bool loading);
    void setCurrentPage(int page);
    void setReturnPage(std::optional<int> page);
    void setSurahName(const QString& name);
    void setDisplaySurah(int surah);
    void setThumunPlace(const ThumunPlace& place);
    void setHighlightedAyah(std::optional<LibyanAyahRegion> region);
    void setSearchCursor(std::optional<SearchCursor> cursor);

    std::shared_ptr<QuranReaderSources> m_sources;
    Clock& m_clock;
    LastReadWidgetUpdate m_lastReadWidgetUpdate;

    QList<SurahModel> m_surahs;
    QVariantList m_surahsForQml;
    bool m_isLoading = true;
    int m_currentPage = 1;
    std::optional<int> m_returnPage;
    QString m_surahName;
    int m_displaySurah = 0;
    ThumunPlace m_place;
    std::optional<LibyanAyahRegion> m_highlightedAyah;
    int m_highlightSerial = 0;
    std::optional<int> m_fahrasTabRequest;
    std::optional<SearchCursor> m_searchCursor;

    ReturnAnchor m_returnAnchor;
    AyahRangeSelection m_rangeSelection;
    bool m_userNavigated = false;
    // Moves on every navigation, so a restore that answers after one does not undo it.
    quint64 m_navigationSerial = 0;
    TimerHandle m_highlightTimer;
    TimerHandle m_lastReadTimer;
    std::optional<std::pair<int, QString>> m_pendingLastRead;

    std::shared_ptr<SharedResult<bool>> m_surahLoad;
    std::shared_ptr<SharedResult<bool>> m_bootstrap;
    QHash<int, MushafPageChrome> m_chromeCache;
    std::shared_ptr<SharedResult<QMap<int, int>>> m_surahStartJuz;
    std::shared_ptr<SharedResult<FahrasTabLabels>> m_fahrasTabLabels;
    QHash<int, std::shared_ptr<SharedResult<std::optional<ThumnOpeningLocation>>>> m_pendingLocations;
    QHash<int, std::optional<ThumnOpeningLocation>> m_resolvedLocations;
    QHash<int, std::shared_ptr<SharedResult<QString>>> m_pendingTitles;
    QHash<int, QString> m_resolvedTitles;
};

} // namespace sq
