/*
 * Builds the ticker's two sets of marked pages by resolving one thumun at a time.
 * ensureTickerMarks() records the edition and starts loadTickerMarks(), whose step function asks
 * for one opening location, files the page as juz or hizb, and calls itself with the next index.
 * The edition doubles as the loaded flag and as the check that a running load is still wanted. The
 * marks are published together at the end, never half filled.
 */
#include "features/quran/reader/reader_ticker_marks.h"

#include "core/async/when_finished.h"

#include <QtCore/QPromise>
#include <QtCore/QSet>

#include <memory>

namespace sq {

namespace {

// One load's working state, kept apart from m_marks so that a load given up halfway leaves the
// published marks alone.
struct TickerMarksLoad
{
    QString edition;
    QList<ThumunModel> hizbFirsts;
    QSet<int> juzFirstIds;
    PageTickerMarks marks;
    std::shared_ptr<QPromise<void>> done;
};

} // namespace

ReaderTickerMarks::ReaderTickerMarks(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

QVariant ReaderTickerMarks::marksValue() const
{
    return m_marks ? QVariant(m_marks->toVariant()) : QVariant();
}

void ReaderTickerMarks::ensureTickerMarks()
{
    if (m_edition == edition() || !isMounted())
        return;
    // Set before the load starts, so requests arriving meanwhile see a matching edition and do not
    // load twice.
    m_edition = edition();
    loadTickerMarks();
}

QFuture<void> ReaderTickerMarks::loadTickerMarks()
{
    ++m_loads;
    auto load = std::make_shared<TickerMarksLoad>();
    load->edition = m_edition;
    load->hizbFirsts = m_ports.firstThumnPerHizb ? m_ports.firstThumnPerHizb() : QList<ThumunModel>();
    load->done = std::make_shared<QPromise<void>>();
    load->done->start();
    const QFuture<void> finished = load->done->future();
    if (load->hizbFirsts.isEmpty()) {
        // The table is not loaded yet: the next request tries again.
        m_edition.clear();
        load->done->finish();
        return finished;
    }
    if (m_ports.firstThumnPerJuz) {
        for (const ThumunModel& t : m_ports.firstThumnPerJuz())
            load->juzFirstIds.insert(t.id);
    }

    // One thumun after another; each answer comes from the controller's memo once known.
    auto step = std::make_shared<std::function<void(qsizetype)>>();
    *step = [this, load, weakStep = std::weak_ptr(step)](qsizetype index) {
        if (index >= load->hizbFirsts.size()) {
            // A page holding both kinds counts as a juz page: juz {1, 22} with hizb {12, 22}
            // leaves hizb {12}.
            for (int page : std::as_const(load->marks.juzPages))
                load->marks.hizbPages.remove(page);
            // m_marks is empty before the first publication, so that one emits even when no page
            // was found.
            if (m_marks != load->marks) {
                m_marks = load->marks;
                emit marksChanged();
            }
            load->done->finish();
            return;
        }
        const ThumunModel thumn = load->hizbFirsts.at(index);
        QFuture<std::optional<ThumnOpeningLocation>> asked;
        try {
            asked = m_ports.openingLocation ? m_ports.openingLocation(thumn)
                                            : QtFuture::makeReadyFuture(std::optional<ThumnOpeningLocation>());
        } catch (...) {
            // Treated like a failed answer: that thumun gets no mark and the chain goes on.
            asked = QtFuture::makeExceptionalFuture<std::optional<ThumnOpeningLocation>>(std::current_exception());
        }
        whenFinished(this, asked,
                     [load, thumn, index, weakStep](ReaderTickerMarks& self,
                                                    QFuture<std::optional<ThumnOpeningLocation>> resolved) {
                         // The function refers to itself weakly, since a strong capture would be a
                         // reference cycle; the lock keeps it alive for the next call.
                         const auto next = weakStep.lock();
                         if (!next || !self.isMounted() || self.m_edition != load->edition) {
                             // A load given up still finishes its promise, so its caller does not
                             // wait forever.
                             load->done->finish();
                             return;
                         }
                         std::optional<ThumnOpeningLocation> location;
                         try {
                             location = resolved.resultCount() ? resolved.result() : std::nullopt;
                         } catch (...) {
                         }
                         if (location) {
                             if (load->juzFirstIds.contains(thumn.id))
                                 load->marks.juzPages.insert(location->page);
                             else
                                 load->marks.hizbPages.insert(location->page);
                         }
                         (*next)(index + 1);
                     });
    };
    (*step)(0);
    // The chain holds itself until its last step (each continuation keeps the function).
    whenFinished(this, finished, [step](ReaderTickerMarks&, QFuture<void>) { *step = nullptr; });
    return finished;
}

} // namespace sq
