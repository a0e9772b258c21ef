/*
 * Drives the sections screen: it asks the collection's repository for the index once, then derives
 * the header, the cards and the search results from it. Collection and query may be set before
 * loading; the first load() fixes the collection, while the query stays live. Results are kept in
 * a member and rebuilt when the query changes or the index arrives, whereas the section cards are
 * built anew at each read.
 */
#include "features/mawsuah/mawsuah_sections_state.h"

#include "core/async/when_finished.h"
#include "features/mawsuah/mawsuah_screens.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

MawsuahSectionsState::MawsuahSectionsState(QObject* parent)
    : QObject(parent)
    , m_collection(mawsuah_screens::collectionOf(QString()))
{
}

MawsuahSectionsState::~MawsuahSectionsState() = default;

void MawsuahSectionsState::setCollection(const QString& dir)
{
    // After load() has asked for the index a new folder is ignored, so the header and the index
    // cannot come from different collections.
    if (dir == m_dir || m_asked)
        return;
    m_dir = dir;
    // Null for a folder outside the catalogue; load() then asks for nothing and bodyKind() says
    // "unavailable".
    m_collection = mawsuah_screens::collectionOf(dir);
    emit collectionChanged();
    emit changed();
}

void MawsuahSectionsState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // The results are rebuilt before changed is emitted, because bodyKind() chooses between "none"
    // and "results" by them.
    rebuildResults();
    emit changed();
}

void MawsuahSectionsState::load()
{
    if (m_asked)
        return;
    m_asked = true;
    if (!m_collection) {
        m_loading = false;
        emit changed();
        return;
    }
    whenFinished(this, m_collection->repository().index(),
                 [](MawsuahSectionsState& state, QFuture<std::shared_ptr<const MawsuahIndex>> done) {
                     state.m_loading = false;
                     // A future without a result leaves the index null, which shows as
                     // "unavailable" now that loading is over.
                     if (done.resultCount() > 0)
                         state.m_index = done.result();
                     // A query typed while the index was loading has found nothing yet, so it is
                     // searched now.
                     state.rebuildResults();
                     emit state.changed();
                 });
}

const MawsuahCollection& MawsuahSectionsState::shownCollection() const
{
    return m_collection ? *m_collection : encyclopediaCollection();
}

void MawsuahSectionsState::rebuildResults()
{
    QList<MawsuahTopicRow> results;
    if (m_index && m_collection && isMawsuahSearching(m_query))
        results = mawsuahSearchResults(*m_index, *m_collection, m_query);
    // True only when both the old and the new list are empty. Going from three results to three
    // others still signals, since the rows may differ though the count does not.
    const bool same = results.size() == m_results.size() && results.isEmpty();
    m_results = std::move(results);
    if (!same)
        emit resultsChanged();
}

QString MawsuahSectionsState::bodyKind() const
{
    // The order matters: loading comes before the missing index, which would otherwise read as
    // "unavailable" while the answer is still on its way.
    if (m_loading && m_collection)
        return u"loading"_s;
    if (!m_index)
        return u"unavailable"_s;
    if (isMawsuahSearching(m_query))
        return m_results.isEmpty() ? u"none"_s : u"results"_s;
    return u"sections"_s;
}

QString MawsuahSectionsState::title() const
{
    // The index's own title replaces the catalogue's once it is loaded.
    return m_index ? m_index->title : shownCollection().title.toString();
}

QString MawsuahSectionsState::subtitle() const
{
    return mawsuahSectionsSubtitle(shownCollection(), m_index.get());
}

QColor MawsuahSectionsState::accent() const
{
    return QColor::fromRgb(shownCollection().color);
}

int MawsuahSectionsState::icon() const
{
    return int(shownCollection().icon);
}

QString MawsuahSectionsState::searchHint() const
{
    return shownCollection().searchHint.toString();
}

QString MawsuahSectionsState::unavailableText() const
{
    return shownCollection().unavailableText.toString();
}

QVariantList MawsuahSectionsState::sections() const
{
    QVariantList out;
    if (!m_index)
        return out;
    for (const MawsuahSectionRow& row : mawsuahSectionRows(*m_index, shownCollection()))
        out.append(row.toVariant());
    return out;
}

QVariantList MawsuahSectionsState::results() const
{
    QVariantList out;
    out.reserve(m_results.size());
    for (const MawsuahTopicRow& row : m_results)
        out.append(row.toVariant());
    return out;
}

QString MawsuahSectionsState::resultCountText() const
{
    return mawsuahResultCount(m_results.size());
}

QString MawsuahSectionsState::noResultsText() const
{
    return u"لا توجد نتائج"_s;
}

bool MawsuahSectionsState::openSection(int index, QObject* context)
{
    // The index comes from QML, so it is checked against the current sections before it is passed
    // on as the section's place.
    if (!m_index || !m_collection || index < 0 || index >= m_index->sections.size())
        return false;
    return mawsuah_screens::openTopics(context, *m_collection, index);
}

bool MawsuahSectionsState::openResult(int index, QObject* context)
{
    if (!m_collection || index < 0 || index >= m_results.size())
        return false;
    const MawsuahTopicRow& row = m_results.at(index);
    return mawsuah_screens::openArticle(context, *m_collection, row.topicId, row.title, row.sectionTitle);
}

} // namespace sq
