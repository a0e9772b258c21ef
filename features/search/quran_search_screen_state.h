#pragma once

// The search screen's state: the field's text, a search 180 ms after the last change (at once
// on submit or a history row), the spinner from the first change until the answer of the last
// text, the body shown (history or start panel, hint, spinner, results, nothing found) and its
// key, and what a tapped result opens. Searches pass the screen as their owner, so only the
// answer to the last text is shown; an answer after the text was cleared or changed is kept but
// not shown (the spinner stays until the new text's answer); a failed search clears the spinner
// and shows nothing found. Also the state behind the study tools hub's search. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/debouncer.h"
#include "features/search/search_navigation.h"
#include "features/search/search_results_model.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class SearchHistory;

class QuranSearchScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY bodyChanged)
    // "loading", "empty", "short", "results" or "noResults".
    Q_PROPERTY(QString bodyKind READ bodyKind NOTIFY bodyChanged)
    // The body's key: "search-loading", "search-empty", "search-short-<text>", ...
    Q_PROPERTY(QString bodyKey READ bodyKey NOTIFY bodyChanged)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY bodyChanged)
    Q_PROPERTY(QString noResultsMessage READ noResultsMessage NOTIFY bodyChanged)
    Q_PROPERTY(sq::SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    Q_PROPERTY(bool returnToReader READ returnToReader WRITE setReturnToReader NOTIFY returnToReaderChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY pressedChanged)
    // The item failure toasts are shown over (the screen).
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    static constexpr int kDebounceMs = 180;
    static constexpr auto kOwner = "QuranSearchScreen";

    using Search = std::function<QFuture<std::optional<UniversalSearchResults>>(const QString& text)>;
    using Open = std::function<void(const SearchHit& hit, MushafHandoff handoff, const QString& query,
                                    const QList<SearchHit>& siblings)>;
    struct Ports
    {
        Search search;
        SearchHistory* history = nullptr;
        Clock* clock = nullptr;
        Open open;
        std::function<int()> pageCount;
    };

    // The search of a caller: its owner name and the kind it wants first.
    static Search universalSearch(const QString& owner, std::optional<SearchHitKind> lead = std::nullopt);
    // The registered reader's page count (602 without a reader).
    static int readerPageCount();

    // Over the universal search, the shared history, the system clock and the navigation.
    explicit QuranSearchScreenState(QObject* parent = nullptr);
    QuranSearchScreenState(Ports ports, QObject* parent = nullptr);
    ~QuranSearchScreenState() override;

    QString text() const { return m_text; }
    bool loading() const { return m_loading; }
    QString bodyKind() const;
    QString bodyKey() const;
    QString noResultsTitle() const;
    QString noResultsMessage() const;
    SearchResultsModel* results() const { return m_model; }
    QStringList history() const;
    bool returnToReader() const { return m_returnToReader; }
    void setReturnToReader(bool value);
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    // The last answer shown or kept.
    const std::optional<UniversalSearchResults>& answer() const { return m_answer; }

    // The screen opened: the history starts loading.
    Q_INVOKABLE void start();
    // The field's text changed (typing, clearing).
    Q_INVOKABLE void textEdited(const QString& text);
    // The keyboard's search key: remembered, searched at once.
    Q_INVOKABLE void submit(const QString& text);
    // A history row: into the field and searched at once, not remembered again.
    Q_INVOKABLE void searchAgain(const QString& query);
    // The clear button.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void forget(const QString& query);
    Q_INVOKABLE void clearHistory();
    // The screen leaves: no pending search runs.
    Q_INVOKABLE void stop();

signals:
    void textChanged();
    void bodyChanged();
    void historyChanged();
    void returnToReaderChanged();
    void pressedChanged();
    void viewChanged();
    // The field shows this text (a history row put it there).
    void fieldTextRequested(const QString& text);

private:
    void queueSearch(const QString& text);
    void runNow(const QString& text);
    // Shows the answer; none (a newer search answers instead) changes nothing. An answer for
    // a text no longer in the field is kept but ends no spinner.
    CoFuture<void> run(QFuture<std::optional<UniversalSearchResults>> answering, QString query);
    // A failed search of `query`: nothing found, no spinner (if the field still holds it).
    void failed(const QString& query);
    void setLoading(bool loading);
    void openHit(const SearchHit& hit, const QList<SearchHit>& siblings);
    QString trimmed() const { return m_text.trimmed(); }

    Ports m_ports;
    SearchResultsModel* m_model = nullptr;
    std::unique_ptr<Debouncer> m_debounce;
    QString m_pending;
    QString m_text;
    bool m_loading = false;
    bool m_returnToReader = false;
    bool m_pressed = false;
    std::optional<UniversalSearchResults> m_answer;
    QPointer<QQuickItem> m_view;
    CoLifetime m_life;
};

} // namespace sq
