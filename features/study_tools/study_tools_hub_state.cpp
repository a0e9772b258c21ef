/*
 * Gives the hub's QML view its tool shelves and its search outcomes. Typing, clearing and stopping
 * go to one QuranSearchScreenState, whose bodyChanged is passed on, and its outcomes are renamed
 * for the hub on each read. That search state also holds the view item, so hits and tool rows open
 * over the same one. The shelves come from studyToolGroups() and don't depend on the search, and
 * columns() returns indices into that same list.
 */
#include "features/study_tools/study_tools_hub_state.h"

#include "core/study_marks/study_tools.h"
#include "core/theme/islamicon.h"
#include "features/search/search_history.h"
#include "features/search/search_navigation.h"
#include "features/search/search_sources.h"
#include "features/study_tools/study_tool_columns.h"

#include <QtGui/QColor>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// An empty `open` stays empty, because a wrapper around it would look set and have nothing to
// call.
QuranSearchScreenState::Ports withPush(QuranSearchScreenState::Ports ports)
{
    // The hub stays below whatever a hit opens.
    if (ports.open)
        ports.open = [open = std::move(ports.open)](const SearchHit& hit, MushafHandoff, const QString& query,
                                                    const QList<SearchHit>& siblings) {
            open(hit, MushafHandoff::push, query, siblings);
        };
    return ports;
}

// The keys are what the view reads by name. A tool without an islamicon gets an empty glyph
// string, so its icon code point is the one left to draw.
QVariantMap toolEntry(const StudyTool& tool)
{
    return {
        {u"name"_s, studyToolIdName(tool.id)},
        {u"title"_s, tool.name},
        {u"subtitle"_s, studyToolShownSubtitle(tool)},
        {u"glyph"_s, tool.glyph ? islamiconName(*tool.glyph) : QString()},
        {u"icon"_s, tool.icon.codePoint},
        {u"iconRegular"_s, tool.icon.regular},
        {u"color"_s, QColor::fromRgba(tool.color)},
    };
}

} // namespace

StudyToolsHubState::StudyToolsHubState(QObject* parent)
    : QObject(parent)
{
    QuranSearchScreenState::Ports ports;
    ports.search = QuranSearchScreenState::universalSearch(QString::fromLatin1(kOwner), SearchHitKind::tool);
    ports.history = &SearchHistory::instance();
    ports.clock = &Clock::system();
    // view() is read when a hit opens, not here, so a view set after construction is used.
    ports.open = [this](const SearchHit& hit, MushafHandoff handoff, const QString& query,
                        const QList<SearchHit>& siblings) {
        SearchNavigation::openSearchHit(view(), hit, handoff, query, siblings);
    };
    ports.pageCount = QuranSearchScreenState::readerPageCount;
    m_search = new QuranSearchScreenState(withPush(std::move(ports)), this);
    connect(m_search, &QuranSearchScreenState::bodyChanged, this, &StudyToolsHubState::bodyChanged);
}

StudyToolsHubState::StudyToolsHubState(QuranSearchScreenState::Ports ports, QObject* parent)
    : QObject(parent),
      m_search(new QuranSearchScreenState(withPush(std::move(ports)), this))
{
    connect(m_search, &QuranSearchScreenState::bodyChanged, this, &StudyToolsHubState::bodyChanged);
}

// An empty field reads "shelves" and an unanswered query "none"; other kinds pass through
// unchanged.
QString StudyToolsHubState::bodyKind() const
{
    const QString kind = m_search->bodyKind();
    if (kind == u"empty"_s)
        return u"shelves"_s;
    if (kind == u"noResults"_s)
        return u"none"_s;
    return kind;
}

// The text is left out while loading, so more letters keep one key and start no new cross-fade.
// Elsewhere it is trimmed: " جذر " with results gives "tools-results-جذر".
QString StudyToolsHubState::bodyKey() const
{
    const QString kind = bodyKind();
    if (kind == u"shelves"_s || kind == u"loading"_s)
        return u"tools-"_s + kind;
    return u"tools-"_s + kind + u'-' + m_search->text().trimmed();
}

QVariantList StudyToolsHubState::groups() const
{
    QVariantList out;
    for (const StudyToolGroup& group : studyToolGroups()) {
        QVariantList tools;
        for (const StudyTool& tool : group.tools())
            tools.append(toolEntry(tool));
        out.append(QVariantMap{{u"title"_s, group.title}, {u"tools"_s, tools}});
    }
    return out;
}

void StudyToolsHubState::setView(QQuickItem* view)
{
    if (view == m_search->view())
        return;
    m_search->setView(view);
    emit viewChanged();
}

void StudyToolsHubState::textEdited(const QString& text)
{
    m_search->textEdited(text);
}

void StudyToolsHubState::clear()
{
    m_search->clear();
}

void StudyToolsHubState::stop()
{
    m_search->stop();
}

QVariantList StudyToolsHubState::columns(double width) const
{
    QVariantList out;
    for (const QList<int>& column : studyToolColumns(width)) {
        QVariantList indices;
        for (const int index : column)
            indices.append(index);
        // The QVariant wrapper keeps each column nested; appending the bare list would pick
        // QList's list overload and flatten the columns into one.
        out.append(QVariant(indices));
    }
    return out;
}

// A name that matches no tool opens nothing.
void StudyToolsHubState::openTool(const QString& name)
{
    if (const std::optional<StudyToolId> id = studyToolIdByName(name))
        SearchNavigation::openStudyTool(*id, view());
}

} // namespace sq
