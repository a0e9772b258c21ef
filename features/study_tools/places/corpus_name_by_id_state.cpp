/*
 * Resolves a single id against the corpus names. The id must be set before start(), which QML
 * reaches through componentComplete(); the asynchronous answer then moves the status from loading
 * to found or missing.
 */
#include "features/study_tools/places/corpus_name_by_id_state.h"

#include "core/async/when_finished.h"
#include "data/study/quran_corpus_repository.h"
#include "features/study_tools/corpus/corpus_answer.h"
#include "features/study_tools/corpus/corpus_lists_state.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

CorpusNameByIdState::CorpusNameByIdState(QObject* parent)
    : QObject(parent),
      m_ports(CorpusPorts::current())
{
}

void CorpusNameByIdState::setNameId(int id)
{
    // Once the lookup has begun the id is frozen, since the callback compares against m_nameId
    // when the answer arrives.
    if (id == m_nameId || m_started)
        return;
    m_nameId = id;
    emit nameIdChanged();
}

void CorpusNameByIdState::start()
{
    if (m_started)
        return;
    // Set before the corpus is checked, so a lookup that ends as missing is not tried again.
    m_started = true;
    if (!m_ports.corpus) {
        m_status = u"missing"_s;
        emit statusChanged();
        return;
    }
    whenFinished(this, m_ports.corpus->names(), [](CorpusNameByIdState& self, const QFuture<QList<CorpusName>>& done) {
        for (const CorpusName& name : corpusAnswer(done)) {
            if (name.id == self.m_nameId) {
                self.m_name = CorpusNamesState::nameMap(name);
                self.m_status = u"found"_s;
                emit self.statusChanged();
                return;
            }
        }
        self.m_status = u"missing"_s;
        emit self.statusChanged();
    });
}

} // namespace sq
