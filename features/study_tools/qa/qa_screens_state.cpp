/*
 * Loads the question sets, and one set's questions, through ports copied at construction, and
 * marks reading places as the reader goes through a set. Loading starts once, when QML has
 * completed the object, so the set and question id must be in place by then. The loaded questions
 * then serve the visits: an answer marks its question at once, a scroll only after a quiet spell.
 */
#include "features/study_tools/qa/qa_screens_state.h"

#include "core/async/future_value.h"
#include "core/async/when_finished.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study_tools/qa/qa_rules.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QaSetsState::QaSetsState(QObject* parent)
    : QObject(parent)
    , m_ports(QaPorts::current())
{
}

QVariantMap QaSetsState::setMap(const QaSet& set)
{
    const QString description = set.description.value_or(QString());
    const QString count = qaQuestionCount(set.count);
    // A missing or empty description leaves the count alone as the subtitle, without the
    // separator.
    return {{u"id"_s, set.id},
            {u"title"_s, set.title},
            {u"description"_s, description},
            {u"count"_s, set.count},
            {u"subtitle"_s, description.isEmpty() ? count : description + u" · "_s + count}};
}

void QaSetsState::start()
{
    if (m_started || !m_ports.sets)
        return;
    // Set before asking, so a second start, by hand or from componentComplete, doesn't load twice.
    m_started = true;
    whenFinished(this, m_ports.sets(), [](QaSetsState& self, const QFuture<QList<QaSet>>& done) {
        QVariantList sets;
        for (const QaSet& set : futureValueOrEmpty(done))
            sets.append(setMap(set));
        self.m_sets = sets;
        emit self.setsChanged();
    });
}

bool QaSetsState::openSet(const QVariantMap& set, QObject* context)
{
    return StudyScreens::instance()->push(u"QaListScreen"_s, {{u"questionSet"_s, set}}, context);
}

QaListState::QaListState(QObject* parent)
    : QObject(parent)
    , m_ports(QaPorts::current())
{
}

qint64 QaListState::setId() const
{
    return m_set.value(u"id"_s).toLongLong();
}

void QaListState::start()
{
    if (m_started || !m_ports.items)
        return;
    m_started = true;
    // Fixed before the questions arrive: an id that later proves absent from the set still keeps
    // the set from being visited.
    const bool atQuestion = m_questionId.isValid() && !m_questionId.isNull();
    if (!atQuestion && m_ports.visit)
        m_ports.visit(qaSetPlace(m_set));
    whenFinished(this, m_ports.items(setId()), [atQuestion](QaListState& self, const QFuture<QList<QaItem>>& done) {
        QVariantList items;
        qsizetype at = -1;
        for (const QaItem& item : futureValueOrEmpty(done)) {
            // The size before appending is this question's index, and the first match wins: ids 1,
            // 2, 3 opened at 2 give 1.
            if (atQuestion && at < 0 && item.id == self.m_questionId.toLongLong())
                at = items.size();
            items.append(item.toMap());
        }
        self.m_items = items;
        self.m_loaded = true;
        emit self.itemsChanged();
        // The items are announced first so the list can have its rows. Index 0 is already at the
        // top, and -1 means no match.
        if (at > 0)
            scrollToStudyItem(self.m_list, int(items.size()), int(at), self.m_keys, items[at].toMap().value(u"id"_s));
    });
}

void QaListState::visitItem(const QVariantMap& item)
{
    if (!m_ports.visit)
        return;
    m_ports.visit(qaItemPlace(m_set, item));
}

void QaListState::answered(const QVariantMap& item)
{
    visitItem(item);
}

void QaListState::scrollEnded()
{
    if (m_items.isEmpty() || !m_ports.clock)
        return;
    // Each scroll end restarts the wait: ends at 0, 300 and 600 ms give one visit, at 1000 ms.
    m_settle.cancel();
    m_settle = m_ports.clock->singleShot(kSettleMs, this, [this] { settle(); });
}

void QaListState::settle()
{
    // The keys are held by a QPointer and may be destroyed while the timer runs.
    if (!m_keys)
        return;
    const std::optional<QVariant> id = topmostStudyItem(m_list, *m_keys, m_topInset);
    if (!id)
        return;
    for (const QVariant& entry : std::as_const(m_items)) {
        const QVariantMap item = entry.toMap();
        if (item.value(u"id"_s) == *id)
            return visitItem(item);
    }
}

// After start a new set isn't loaded, yet later visits name it.
void QaListState::setQuestionSet(const QVariantMap& set)
{
    if (set == m_set)
        return;
    m_set = set;
    emit questionSetChanged();
}

void QaListState::setQuestionId(const QVariant& id)
{
    if (id == m_questionId)
        return;
    m_questionId = id;
    emit questionIdChanged();
}

void QaListState::setList(QQuickItem* list)
{
    if (list == m_list)
        return;
    m_list = list;
    emit listChanged();
}

void QaListState::setKeys(StudyItemKeys* keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    emit keysChanged();
}

void QaListState::setTopInset(double inset)
{
    if (inset == m_topInset)
        return;
    m_topInset = inset;
    emit topInsetChanged();
}

} // namespace sq
