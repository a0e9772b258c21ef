/*
 * Picks one section out of a collection's index and serves its header and tiles to QML. The
 * collection and section index must be set before load(), which componentComplete calls; from then
 * on both setters are ignored, so the answer that arrives later fits the properties. The getters
 * read m_section, which stays null when the collection, index or section is missing.
 */
#include "features/mawsuah/mawsuah_topics_state.h"

#include "core/async/when_finished.h"
#include "features/mawsuah/mawsuah_screens.h"

namespace sq {

MawsuahTopicsState::MawsuahTopicsState(QObject* parent)
    : QObject(parent)
    , m_collection(mawsuah_screens::collectionOf(QString()))
{
}

MawsuahTopicsState::~MawsuahTopicsState() = default;

void MawsuahTopicsState::setCollection(const QString& dir)
{
    if (dir == m_dir || m_asked)
        return;
    m_dir = dir;
    m_collection = mawsuah_screens::collectionOf(dir);
    emit collectionChanged();
}

void MawsuahTopicsState::setSectionIndex(int index)
{
    if (index == m_sectionIndex || m_asked)
        return;
    m_sectionIndex = index;
    emit collectionChanged();
}

void MawsuahTopicsState::load()
{
    if (m_asked)
        return;
    m_asked = true;
    // With no collection there is nothing to wait for: the screen becomes ready at once, without a
    // section.
    if (!m_collection) {
        m_ready = true;
        emit changed();
        return;
    }
    whenFinished(this, m_collection->repository().index(),
                 [](MawsuahTopicsState& state, QFuture<std::shared_ptr<const MawsuahIndex>> done) {
                     // A future can finish without a result, and result() may not be called on it
                     // then; that case counts as no index.
                     const std::shared_ptr<const MawsuahIndex> index =
                         done.resultCount() > 0 ? done.result() : std::shared_ptr<const MawsuahIndex>();
                     // The default index of -1 fails this check too. The shared pointer keeps the
                     // section alive without the index.
                     if (index && state.m_sectionIndex >= 0 && state.m_sectionIndex < index->sections.size())
                         state.m_section = index->sections.at(state.m_sectionIndex);
                     state.m_ready = true;
                     emit state.changed();
                 });
}

const MawsuahCollection& MawsuahTopicsState::shownCollection() const
{
    return m_collection ? *m_collection : encyclopediaCollection();
}

QString MawsuahTopicsState::title() const
{
    return m_section ? m_section->title : QString();
}

QString MawsuahTopicsState::subtitle() const
{
    return mawsuahTopicsSubtitle(shownCollection(), m_section ? *m_section : MawsuahSection());
}

QColor MawsuahTopicsState::accent() const
{
    return QColor::fromRgb(shownCollection().color);
}

int MawsuahTopicsState::icon() const
{
    return int(shownCollection().icon);
}

QVariantList MawsuahTopicsState::topics() const
{
    QVariantList out;
    if (!m_section)
        return out;
    for (const std::shared_ptr<const MawsuahTopicRef>& topic : m_section->topics)
        out.append(mawsuahTopicRow(*topic, shownCollection(), false, m_section->title).toVariant());
    return out;
}

bool MawsuahTopicsState::openTopic(int index, QObject* context)
{
    // Unlike the header, this has no fallback collection.
    if (!m_section || !m_collection || index < 0 || index >= m_section->topics.size())
        return false;
    const MawsuahTopicRef& topic = *m_section->topics.at(index);
    return mawsuah_screens::openArticle(context, *m_collection, topic.id, topic.title, m_section->title);
}

} // namespace sq
