/*
 * Fetches what an open sheet displays and publishes it to QML once it has arrived. A changed
 * property starts an asynchronous read under the next generation number, and the callback gives up
 * when a later read has taken a newer one. Units become QML maps that also carry what the history
 * state needs to open a spot from them.
 */
#include "features/tasmee/history/tasmee_history_sheets.h"

#include "core/async/on_ui_thread.h"
#include "core/async/when_finished.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "features/tasmee/history/tasmee_history_text.h"
#include "features/tasmee/marks/tasmee_words.h"

#include <QtCore/QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// The outer map is the row to draw; the inner `unit` map goes back to
// TasmeeHistoryState::openSpotFromUnit, which rebuilds the flags and the clip from it, so its keys
// must match the ones read there.
QVariantMap unitMap(const TasmeeUnitRecord& unit)
{
    const std::optional<TasmeeVoiceClip> clip = unit.clip();
    const TasmeeVerdict verdict = tasmeeUnitVerdict(unit.reason, unit.flagged, unit.missed);
    const QVariantMap handed{{u"sittingId"_s, unit.sittingId},
                             {u"surah"_s, unit.surah},
                             {u"ayah"_s, unit.ayah},
                             {u"page"_s, unit.page},
                             {u"label"_s, unit.label},
                             {u"reason"_s, tasmeeReasonName(unit.reason)},
                             {u"flagged"_s, tasmeePositionList(unit.flags.flaggedWords)},
                             {u"missed"_s, tasmeePositionList(unit.flags.missedWords)},
                             {u"verified"_s, unit.verified},
                             {u"clipStart"_s, clip ? clip->start : 0},
                             {u"clipLength"_s, clip ? clip->length : 0}};
    return {{u"label"_s, u"الآية "_s + unit.label},
            {u"verdict"_s, verdict.text},
            {u"tone"_s, int(verdict.tone)},
            {u"glyph"_s, verdict.glyph},
            {u"offered"_s, tasmeeClipOffered(clip, unit.sittingId)},
            {u"clipKey"_s, clip ? clip->key : QString()},
            {u"clipStart"_s, clip ? clip->start : 0},
            {u"clipLength"_s, clip ? clip->length : 0},
            {u"unit"_s, handed}};
}

} // namespace

void TasmeeSittingUnits::setSittingId(const QString& id)
{
    if (id == m_sittingId)
        return;
    m_sittingId = id;
    emit sittingIdChanged();
    const quint64 generation = ++m_generation;
    whenFinished(this, onUiThread(TasmeeHistoryRepository::instance().unitsFor(id)),
                 [generation](TasmeeSittingUnits& self, QFuture<QList<TasmeeUnitRecord>> done) {
                     // Sitting A asks as generation 1 and B as 2; if A answers last, 1 no longer
                     // equals 2 and B's units stay.
                     if (generation != self.m_generation)
                         return;
                     // result() rethrows a failed read, and the list is filled locally first, so a
                     // failure leaves the members untouched.
                     try {
                         QVariantList units;
                         for (const TasmeeUnitRecord& unit : done.result())
                             units.append(unitMap(unit));
                         self.m_units = units;
                         self.m_loaded = true;
                         emit self.unitsChanged();
                     } catch (...) {
                         // Left loading.
                     }
                 });
}

void TasmeeSpotWords::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit ayahChanged();
    readWords();
}

void TasmeeSpotWords::setAyah(int ayah)
{
    if (ayah == m_ayah)
        return;
    m_ayah = ayah;
    emit ayahChanged();
    readWords();
}

// Needs both numbers, so setting only the surah on a new object reads nothing. Going from 2:255 to
// 3:7 starts a read of 3:255 and then of 3:7; the second generation discards the first.
void TasmeeSpotWords::readWords()
{
    if (m_surah < 1 || m_ayah < 1)
        return;
    const quint64 generation = ++m_generation;
    whenFinished(this, tasmeeAyahWords(m_surah, m_ayah), [generation](TasmeeSpotWords& self, QFuture<QStringList> done) {
        if (generation != self.m_generation)
            return;
        // A failed read has no result, so the count is checked before result() could throw; the
        // words are then empty but still marked as read.
        self.m_words = done.resultCount() > 0 ? done.result() : QStringList();
        self.m_read = true;
        emit self.wordsChanged();
    });
}

} // namespace sq
