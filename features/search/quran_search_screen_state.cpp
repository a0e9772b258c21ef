/*
 * Turns changes of the search field into searches and into the body the screen draws.
 * textEdited(), submit() and searchAgain() store the field's text, set the spinner and lead to
 * runNow(), at once or through the debouncer. The coroutine run() takes the answer, keeps it in
 * m_answer and hands it to the results model, whose taps come back through openHit(). The body's
 * kind, key and messages are not stored but worked out on reading from m_text, m_loading and
 * m_answer, so a change to these has to be followed by bodyChanged.
 */
#include "features/search/quran_search_screen_state.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/search/search_history.h"
#include "features/search/universal_search_service.h"
#include "packages/quran_search/search_plan.h"

#include <limits>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The open port asks the state for its view at the time of the tap, so a view set long after
// construction is the one used.
QuranSearchScreenState::Ports defaultPorts(QuranSearchScreenState* state)
{
    QuranSearchScreenState::Ports ports;
    ports.search = QuranSearchScreenState::universalSearch(QString::fromLatin1(QuranSearchScreenState::kOwner));
    ports.history = &SearchHistory::instance();
    ports.clock = &Clock::system();
    ports.open = [state](const SearchHit& hit, MushafHandoff handoff, const QString& query,
                         const QList<SearchHit>& siblings) {
        SearchNavigation::openSearchHit(state->view(), hit, handoff, query, siblings);
    };
    ports.pageCount = QuranSearchScreenState::readerPageCount;
    return ports;
}

} // namespace

QuranSearchScreenState::Search QuranSearchScreenState::universalSearch(const QString& owner,
                                                                       std::optional<SearchHitKind> lead)
{
    // The owner and the lead are captured by value, so the returned search may outlive the
    // caller's arguments.
    return [owner, lead](const QString& text) { return UniversalSearchService::instance().search(text, owner, lead); };
}

int QuranSearchScreenState::readerPageCount()
{
    QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
    return controller ? controller->totalPages() : 602;
}

// Delegates with empty ports because the real open port needs this object. The other constructor
// then finds neither history nor clock and skips both, so the connection and the debouncer are
// made here, once the ports are filled.
QuranSearchScreenState::QuranSearchScreenState(QObject* parent)
    : QuranSearchScreenState(Ports{}, parent)
{
    m_ports = defaultPorts(this);
    connect(m_ports.history, &SearchHistory::entriesChanged, this, &QuranSearchScreenState::historyChanged);
    // The callback reads m_pending when it fires, not when it is armed, so it searches the text
    // queued last.
    m_debounce = std::make_unique<Debouncer>(kDebounceMs, std::numeric_limits<qint32>::max(),
                                             [this] { runNow(m_pending); }, *m_ports.clock);
}

QuranSearchScreenState::QuranSearchScreenState(Ports ports, QObject* parent)
    : QObject(parent),
      m_ports(std::move(ports)),
      m_model(new SearchResultsModel(this))
{
    if (m_ports.history)
        connect(m_ports.history, &SearchHistory::entriesChanged, this, &QuranSearchScreenState::historyChanged);
    if (m_ports.clock)
        m_debounce = std::make_unique<Debouncer>(kDebounceMs, std::numeric_limits<qint32>::max(),
                                                 [this] { runNow(m_pending); }, *m_ports.clock);
    connect(m_model, &SearchResultsModel::hitTapped, this, [this](const SearchHit& hit) {
        // Every ayah hit of the sections, in order, is a sibling.
        QList<SearchHit> siblings;
        // Hits of other kinds are left out, so the list can be empty or lack the tapped hit
        // itself.
        if (m_answer)
            for (const SearchSection& section : m_answer->sections)
                if (section.kind == SearchHitKind::ayah)
                    siblings.append(section.hits);
        openHit(hit, siblings);
    });
    // A near hit brings its own siblings, so the sections of m_answer are not consulted.
    connect(m_model, &SearchResultsModel::nearHitTapped, this,
            [this](const SearchHit& hit, const QList<SearchHit>& hits) { openHit(hit, hits); });
}

QuranSearchScreenState::~QuranSearchScreenState()
{
    // Ends the lifetime that run() awaits under while the members it uses still exist.
    m_life.end();
}

// The order of the tests decides. Loading comes first, so an older answer is not shown as the new
// text's. The text is tested before the answer, so an answer kept after clearing still gives
// "empty". A failed search leaves no answer and ends as "noResults".
QString QuranSearchScreenState::bodyKind() const
{
    const QString text = trimmed();
    if (m_loading)
        return u"loading"_s;
    if (text.isEmpty())
        return u"empty"_s;
    if (!isSearchableInput(text))
        return u"short"_s;
    if (m_answer && !m_answer->isEmpty())
        return u"results"_s;
    return u"noResults"_s;
}

// The trimmed text is part of the key, so two queries with the same kind of body get different
// keys: with results, " nur " gives "search-results-nur". The loading key has no text and stays
// the same while the user types.
QString QuranSearchScreenState::bodyKey() const
{
    const QString kind = bodyKind();
    if (kind == u"loading"_s)
        return u"search-loading"_s;
    if (kind == u"empty"_s)
        return u"search-empty"_s;
    if (kind == u"short"_s)
        return u"search-short-"_s + trimmed();
    if (kind == u"results"_s)
        return u"search-results-"_s + trimmed();
    return u"search-no-results-"_s + trimmed();
}

QString QuranSearchScreenState::noResultsTitle() const
{
    if (m_answer && m_answer->missingPage)
        return u"لا توجد صفحة بهذا الرقم"_s;
    return u"لا شيء بهذا الاسم"_s;
}

QString QuranSearchScreenState::noResultsMessage() const
{
    if (m_answer && m_answer->missingPage) {
        // Asked for on each read, so the message follows the reader's current count; 602 is used
        // when the port is unset.
        const int pages = m_ports.pageCount ? m_ports.pageCount() : 602;
        return u"في هذا المصحف "_s + formatNumerals(QString::number(pages)) + u" صفحة."_s;
    }
    return u"جرّب كلمة أخرى. اكتبها كما تُكتب اليوم، والتشكيل لا يلزم."_s;
}

QStringList QuranSearchScreenState::history() const
{
    return m_ports.history ? m_ports.history->entries() : QStringList();
}

void QuranSearchScreenState::setReturnToReader(bool value)
{
    if (value == m_returnToReader)
        return;
    m_returnToReader = value;
    emit returnToReaderChanged();
}

void QuranSearchScreenState::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void QuranSearchScreenState::setView(QQuickItem* view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void QuranSearchScreenState::start()
{
    if (m_ports.history)
        m_ports.history->load();
}

void QuranSearchScreenState::textEdited(const QString& text)
{
    setPressed(false);
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    queueSearch(text);
    emit bodyChanged();
}

// An empty query, such as three spaces, ends the spinner and drops the answer at once. A search
// already running is not stopped: its later answer is stored, but bodyKind() still says "empty".
void QuranSearchScreenState::queueSearch(const QString& text)
{
    // A search armed for the older text must not fire, above all when the new text is empty and
    // arms none in its place.
    if (m_debounce)
        m_debounce->cancel();
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        setLoading(false);
        m_answer.reset();
        emit bodyChanged();
        return;
    }
    setLoading(true);
    m_pending = query;
    if (m_debounce)
        m_debounce->trigger();
}

void QuranSearchScreenState::submit(const QString& text)
{
    // Without this the armed search could still fire after the one started below. The history
    // needs no check of the query here, since remember() itself drops an empty or unsearchable
    // one.
    if (m_debounce)
        m_debounce->cancel();
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    const QString query = text.trimmed();
    if (m_ports.history)
        m_ports.history->remember(query);
    // The spinner until the answer, as for typing (a field set from outside has not typed).
    if (!query.isEmpty())
        setLoading(true);
    runNow(query);
}

void QuranSearchScreenState::searchAgain(const QString& query)
{
    m_text = query;
    emit textChanged();
    emit fieldTextRequested(query);
    // Comes after the signals on purpose of order: if a handler of fieldTextRequested calls
    // textEdited() directly, that queues a delayed search, and this cancels it before the
    // immediate one starts.
    if (m_debounce)
        m_debounce->cancel();
    setLoading(true);
    runNow(query.trimmed());
}

void QuranSearchScreenState::clear()
{
    textEdited(QString());
}

void QuranSearchScreenState::forget(const QString& query)
{
    if (m_ports.history)
        m_ports.history->forget(query);
}

void QuranSearchScreenState::clearHistory()
{
    if (m_ports.history)
        m_ports.history->clear();
}

// A search already running goes on, and its answer is still taken.
void QuranSearchScreenState::stop()
{
    if (m_debounce)
        m_debounce->cancel();
}

// The CoFuture is dropped because run() reports through the members and signals, failures
// included.
void QuranSearchScreenState::runNow(const QString& text)
{
    if (!m_ports.search)
        return;
    // The future is made here, outside the coroutine (gcc 12's rules for coroutines).
    run(onUiThread(m_ports.search(text)), text);
}

// Both parameters are taken by value because they must last across the wait, during which
// m_pending and the field can change.
CoFuture<void> QuranSearchScreenState::run(QFuture<std::optional<UniversalSearchResults>> answering, QString query)
{
    std::optional<UniversalSearchResults> results;
    try {
        results = co_await awaitWhile(m_life, answering);
    } catch (const std::exception& error) {
        debugLog(u"[Search] "_s, u"the search failed: "_s + QString::fromUtf8(error.what()));
        failed(query);
        co_return;
    } catch (...) {
        debugLog(u"[Search] "_s, u"the search failed"_s);
        failed(query);
        co_return;
    }
    // A newer search of this screen answers instead.
    if (!results)
        co_return;
    m_answer = std::move(results);
    // The model is filled even when the field has moved on. Say "nur" answers while the field
    // reads "nura": its rows are stored, the test below returns, and the spinner stays until
    // "nura" answers. A cleared field passes the test, since no other answer is due.
    m_model->setResults(*m_answer);
    // The field moved on while this search ran (cleared, or a new text still waiting for its
    // search): the answer is kept, and the spinner waits for the new text's own answer.
    if (query != trimmed() && !trimmed().isEmpty())
        co_return;
    setLoading(false);
    emit bodyChanged();
}

void QuranSearchScreenState::failed(const QString& query)
{
    // A search for a text the field no longer holds ends nothing.
    if (query != trimmed())
        return;
    // Dropping the answer makes bodyKind() fall through to "noResults" instead of showing an
    // earlier query's rows.
    m_answer.reset();
    setLoading(false);
    emit bodyChanged();
}

// An unchanged flag emits nothing, so callers that also changed the answer emit bodyChanged
// themselves.
void QuranSearchScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit bodyChanged();
}

// The query is the field's text at the time of the tap. With m_returnToReader set the handoff is
// back, which pops one route; otherwise it is replace, which first looks for a shell in the stack.
void QuranSearchScreenState::openHit(const SearchHit& hit, const QList<SearchHit>& siblings)
{
    const QString query = trimmed();
    if (m_ports.history)
        m_ports.history->remember(query);
    if (m_ports.open)
        m_ports.open(hit, m_returnToReader ? MushafHandoff::back : MushafHandoff::replace, query, siblings);
}

} // namespace sq
