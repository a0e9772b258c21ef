#pragma once

// The study tools hub's state: the tool groups as the shelves show them, their columns for a
// width, a tool's opening, and the search typed in the hub's field (180 ms after the last
// change, under the hub's own owner name, tools first). Each outcome of the body has its own
// key, so the view cross-fades when the outcome or the query changes: "tools-shelves",
// "tools-loading", "tools-results-<text>", "tools-none-<text>", "tools-short-<text>". The
// typing rules are the search screen's (QuranSearchScreenState); a tapped hit pushes its
// destination over the hub. UI thread.

#include "features/search/quran_search_screen_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class StudyToolsHubState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "shelves", "loading", "results", "none" or "short".
    Q_PROPERTY(QString bodyKind READ bodyKind NOTIFY bodyChanged)
    Q_PROPERTY(QString bodyKey READ bodyKey NOTIFY bodyChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY bodyChanged)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY bodyChanged)
    Q_PROPERTY(QString noResultsMessage READ noResultsMessage NOTIFY bodyChanged)
    Q_PROPERTY(sq::SearchResultsModel* results READ results CONSTANT)
    // [{title, tools: [{name, title, subtitle, glyph, icon, iconRegular, color}]}], in order.
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
    // The item hits and tools open over (the hub).
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    static constexpr auto kOwner = "StudyToolsScreen";

    // Over the universal search, the shared history, the system clock and the navigation.
    explicit StudyToolsHubState(QObject* parent = nullptr);
    // `ports.open` is called with MushafHandoff::push.
    StudyToolsHubState(QuranSearchScreenState::Ports ports, QObject* parent = nullptr);

    QString bodyKind() const;
    QString bodyKey() const;
    bool searching() const { return m_search->loading(); }
    QString noResultsTitle() const { return m_search->noResultsTitle(); }
    QString noResultsMessage() const { return m_search->noResultsMessage(); }
    SearchResultsModel* results() const { return m_search->results(); }
    QVariantList groups() const;
    QQuickItem* view() const { return m_search->view(); }
    void setView(QQuickItem* view);
    const std::optional<UniversalSearchResults>& answer() const { return m_search->answer(); }

    // The field's text changed (typing; "" when cleared).
    Q_INVOKABLE void textEdited(const QString& text);
    Q_INVOKABLE void clear();
    // The hub goes: no pending search runs.
    Q_INVOKABLE void stop();
    // The groups' indices per column for the shelves' width.
    Q_INVOKABLE QVariantList columns(double width) const;
    // A tool row by its tool's stored name.
    Q_INVOKABLE void openTool(const QString& name);

signals:
    void bodyChanged();
    void viewChanged();

private:
    QuranSearchScreenState* m_search = nullptr;
};

} // namespace sq
