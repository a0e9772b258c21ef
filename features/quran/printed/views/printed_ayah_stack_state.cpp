/*
 * Every run of start() takes a new generation number, asks for the ayahs not all known yet as one
 * batch, and calls build() at once for a provisional answer. The last load of the batch calls
 * build() again for the final one. Input setters feed start() only after completion, so QML's
 * initial surah and list cause one run, not two.
 */
#include "features/quran/printed/views/printed_ayah_stack_state.h"

#include "core/async/when_finished.h"
#include "features/quran/printed/printed_ayah_source.h"

#include <QtCore/QFuture>

#include <memory>

namespace sq {

namespace {

bool everyAyahKnown(int surah, const QList<int>& ayahs)
{
    for (int ayah : ayahs) {
        if (!PrintedAyahSource::known(surah, ayah))
            return false;
    }
    return true;
}

} // namespace

PrintedAyahStackState::PrintedAyahStackState(QObject* parent)
    : QObject(parent)
{
}

void PrintedAyahStackState::componentComplete()
{
    m_complete = true;
    start();
}

void PrintedAyahStackState::setSurah(int surah)
{
    if (m_surah == surah)
        return;
    m_surah = surah;
    emit inputsChanged();
    if (m_complete)
        start();
}

void PrintedAyahStackState::setAyahs(const QList<int>& ayahs)
{
    if (m_ayahs == ayahs)
        return;
    m_ayahs = ayahs;
    emit inputsChanged();
    if (m_complete)
        start();
}

void PrintedAyahStackState::start()
{
    const quint64 generation = ++m_generation;
    m_allKnown = everyAyahKnown(m_surah, m_ayahs);
    if (!m_allKnown) {
        // The counter belongs to this batch alone, so late loads of an earlier batch count down
        // their own and cannot end the current one. With three ayahs, the first two callbacks
        // return at 2 and 1, and the third builds.
        auto pending = std::make_shared<int>(int(m_ayahs.size()));
        for (int ayah : m_ayahs) {
            whenFinished(this, PrintedAyahSource::load(m_surah, ayah, true),
                         [generation, pending](PrintedAyahStackState& self, QFuture<PrintedAyahWordsPtr>) {
                             if (--*pending > 0 || self.m_generation != generation)
                                 return;
                             self.m_allKnown = true;
                             self.build();
                         });
        }
    }
    build();
}

void PrintedAyahStackState::build()
{
    // The ayahs may have become known since start() looked, so the test is repeated before
    // settling for slots.
    if (!m_allKnown)
        m_allKnown = everyAyahKnown(m_surah, m_ayahs);
    bool shown = !m_ayahs.isEmpty();
    for (int ayah : m_ayahs) {
        if (!shown)
            break;
        shown = m_allKnown ? PrintedAyahSource::peek(m_surah, ayah) != nullptr
                           : PrintedAyahSource::slotsNow(m_surah, ayah).has_value();
    }
    m_shown = shown;
    emit shownChanged();
}

} // namespace sq
