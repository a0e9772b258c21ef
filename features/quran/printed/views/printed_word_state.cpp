/*
 * Finds one printed word's ink in its ayah's words and holds what a view needs to draw it. A new
 * surah or ayah goes through start, which resolves or loads the ayah and then builds; a new word,
 * size or waw choice only builds. Each build works from whatever the ayah source holds at that
 * moment, so a view gets an empty box or the fallback first and the ink once the load's callback
 * builds again. A generation count ties each callback to the start that asked for it.
 */
#include "features/quran/printed/views/printed_word_state.h"

#include "core/async/when_finished.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QSet>

namespace sq {

std::optional<PrintedWordInk> printedWordInk(const QList<PrintedAyahWord>& words, int word, double size, bool dropWaw)
{
    // The first entry that matches wins. Entry.word is a position in the page's index, while
    // key.word is the word's number in the ayah, so the position is checked against the index
    // before the key is read through it.
    for (const PrintedAyahWord& entry : words) {
        if (!entry.index || entry.word < 0 || entry.word >= entry.index->size() ||
            (*entry.index)[entry.word].key.word != word)
            continue;
        const MushafWordIndex& index = *entry.index;
        const QSizeF canvas = index.inkMap() ? index.inkMap()->canvas : QSizeF();
        PrintedWordInk ink;
        ink.index = entry.index;
        ink.position = entry.word;
        ink.skip = dropWaw ? index.leadingWawContours(entry.word) : QList<int>();
        // The box is measured without the skipped contours, so with the waw dropped both the
        // anchor and the width fit the ink that remains.
        const MushafInkRect box = index.boundsWithout(entry.word, QSet<int>(ink.skip.begin(), ink.skip.end()));
        ink.anchor = QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom));
        ink.base = PrintedBaselines::baseOf(index, entry.word);
        ink.baselineAt = printed::baselineAtFor(canvas.height());
        // The box is in fractions of the page: 0.1 of a canvas 1000 wide is 100 units, shown 50
        // wide when size is half of kRowUnits.
        ink.width = box.width() * canvas.width() * (size / printed::kRowUnits);
        return ink;
    }
    return std::nullopt;
}

PrintedWordState::PrintedWordState(QObject* parent)
    : QObject(parent)
{
}

// Under QML classBegin clears m_complete, so setters only store their values until this one start.
// An object made in C++ begins complete, and its setters act at once.
void PrintedWordState::componentComplete()
{
    m_complete = true;
    start();
}

void PrintedWordState::setSurah(int surah)
{
    if (m_surah == surah)
        return;
    m_surah = surah;
    emit surahChanged();
    if (m_complete)
        start();
}

void PrintedWordState::setAyah(int ayah)
{
    if (m_ayah == ayah)
        return;
    m_ayah = ayah;
    emit ayahChanged();
    if (m_complete)
        start();
}

// The ayah stays the same, so building is enough: the generation is untouched and a load under way
// still counts.
void PrintedWordState::setWord(int word)
{
    if (m_word == word)
        return;
    m_word = word;
    emit configChanged();
    if (m_complete)
        build();
}

void PrintedWordState::setSize(double size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit configChanged();
    if (m_complete)
        build();
}

void PrintedWordState::setDropWaw(bool drop)
{
    if (m_dropWaw == drop)
        return;
    m_dropWaw = drop;
    emit configChanged();
    if (m_complete)
        build();
}

QVariant PrintedWordState::wordIndexValue() const
{
    return m_index ? QVariant::fromValue(m_index) : QVariant();
}

void PrintedWordState::start()
{
    // Raised on every start, even one that needs no load, so a callback for the ayah shown before
    // finds a different number and leaves.
    const quint64 generation = ++m_generation;
    if (m_fade) {
        m_fade = false;
        emit fadeChanged();
    }
    m_known = m_surah > 0 && m_ayah > 0 && PrintedAyahSource::resolveNow(m_surah, m_ayah);
    if (!m_known && m_surah > 0 && m_ayah > 0) {
        whenFinished(this, PrintedAyahSource::load(m_surah, m_ayah, true),
                     [generation](PrintedWordState& self, QFuture<PrintedAyahWordsPtr> done) {
                         if (self.m_generation != generation)
                             return;
                         try {
                             // Rethrows the exception of a failed load, which the catch takes; a
                             // cancelled load has no result and is caught by the count below.
                             done.waitForFinished();
                             if (done.resultCount() == 0)
                                 return;
                         } catch (...) {
                             return; // a failed load changes nothing
                         }
                         // Set before build, which looks for ink only when the ayah is known. Fade
                         // is told first, so it is already on when stateChanged brings the ink.
                         self.m_known = true;
                         self.m_fade = true;
                         emit self.fadeChanged();
                         self.build();
                     });
    }
    build();
}

void PrintedWordState::build()
{
    // The ayah may have become known since start, so a rebuild for a new word or size can pick up
    // its ink without waiting for the callback.
    if (!m_known && m_surah > 0 && m_ayah > 0 && PrintedAyahSource::known(m_surah, m_ayah))
        m_known = true;
    const double s = m_size / printed::kRowUnits;
    // Everything is reset first, so a word that is not found ends as the fallback with no trace of
    // the last word's ink.
    m_mode = Fallback;
    m_index.reset();
    m_position = -1;
    m_skip.clear();
    m_anchor = {};
    m_width = 0;
    m_base = 0;
    m_baselineAt = 0;
    if (m_known) {
        const PrintedAyahWordsPtr words = PrintedAyahSource::peek(m_surah, m_ayah);
        if (const std::optional<PrintedWordInk> ink = words ? printedWordInk(*words, m_word, m_size, m_dropWaw)
                                                              : std::nullopt) {
            m_index = ink->index;
            m_position = ink->position;
            m_skip = ink->skip;
            m_anchor = ink->anchor;
            m_base = ink->base;
            m_baselineAt = ink->baselineAt;
            m_width = ink->width;
            m_mode = Printed;
        }
    } else if (const std::optional<PrintedWordSlots> slotList = PrintedAyahSource::slotsNow(m_surah, m_ayah)) {
        // Only an ayah not yet known gets here. The slot's width is scaled as printedWordInk
        // scales its box; a word without a slot keeps the fallback.
        for (const PrintedWordSlot& slot : *slotList) {
            if (slot.word == m_word) {
                m_width = slot.width * slot.canvas.width() * s;
                m_mode = Empty;
                break;
            }
        }
    }
    emit stateChanged();
}

} // namespace sq
