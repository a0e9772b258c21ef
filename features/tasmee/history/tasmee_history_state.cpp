/*
 * Loads the recitation history and serves it to QML, together with the actions of its screen. The
 * constructor starts a load: a coroutine gathers the repository's lists plus missing surah names
 * and ayah words, and the callback copies them into the members and emits `changed`. The getters
 * then build their maps from those members at each read. Deleting and clearing go to the
 * repository first, then to the voice store, and end in a fresh load. Sheets open through signals
 * that carry a complete map.
 */
#include "features/tasmee/history/tasmee_history_state.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/tasmee/history/tasmee_history_text.h"
#include "features/tasmee/marks/tasmee_words.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Shared by the whole process and default-constructed until setPlayerFactoryForTesting assigns it;
// player() passes it on as it stands. Being local to the function, it is built at first use and
// does not depend on static initialisation order.
TasmeeVoicePlayer::PlayerFactory& historyPlayerFactory()
{
    static TasmeeVoicePlayer::PlayerFactory factory;
    return factory;
}

// The reader's surah list when it holds the surah, else the Quran text's; none when neither
// names it. A failing look-up fails.
QFuture<std::optional<QString>> readSurahName(int surah)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // The reader's list is already in memory, so a hit there returns a finished future. An entry
    // with an empty name does not count as a hit, and the search goes on to the repository.
    if (QuranController* reader = registry.tryFind<QuranController>()) {
        for (const SurahModel& s : reader->surahs()) {
            if (s.num == surah && !s.nameAr.isEmpty())
                return readyFuture(std::optional<QString>(s.nameAr));
        }
    }
    if (QuranRepository* quran = registry.tryFind<QuranRepository>()) {
        return onUiThread(quran->getSurah(surah).then([](const std::optional<SurahModel>& s) {
            return s && !s->nameAr.isEmpty() ? std::optional<QString>(s->nameAr) : std::nullopt;
        }));
    }
    return readyFuture(std::optional<QString>());
}

QString ayahTitle(const QString& surahName, int ayah)
{
    return surahName + u" · الآية "_s + QString::number(ayah);
}

// Undoes tasmeePositionList for a map that came back from QML. A missing key yields an invalid
// variant, whose list is empty, so the set is empty too.
QSet<int> positionSet(const QVariant& value)
{
    QSet<int> set;
    for (const QVariant& v : value.toList())
        set.insert(v.toInt());
    return set;
}

QVariantList tagMaps(const QList<TasmeeTag>& tags)
{
    QVariantList list;
    for (const TasmeeTag& t : tags)
        list.append(QVariantMap{{u"glyph"_s, t.glyph}, {u"text"_s, t.text}, {u"tone"_s, int(t.tone)}});
    return list;
}

TasmeeRevealReason reasonOf(const QVariant& value)
{
    return tasmeeReasonOf(value.toString());
}

} // namespace

TasmeeHistoryState::TasmeeHistoryState(QObject* parent)
    : QObject(parent)
{
    reload();
}

// The player is told to dispose before its unique_ptr frees it. It was made with m_store, which is
// declared before m_player and is therefore destroyed after it; keep that order.
TasmeeHistoryState::~TasmeeHistoryState()
{
    if (m_player)
        m_player->dispose();
}

void TasmeeHistoryState::setPlayerFactoryForTesting(TasmeeVoicePlayer::PlayerFactory factory)
{
    historyPlayerFactory() = std::move(factory);
}

TasmeeVoicePlayer* TasmeeHistoryState::player()
{
    // A screen whose player is never asked for makes none. Once made it is not replaced, which is
    // what lets the QML property be CONSTANT.
    if (!m_player) {
        // A clip waits until the recitation has paused.
        const auto pauseRecitation = [] {
            // The audio service is looked up at each call rather than captured, so one registered
            // later is still found. Without a service there is nothing to pause, and a finished
            // future lets the clip go ahead.
            if (QuranAudioService* audio = ServiceRegistry::global().tryFind<QuranAudioService>())
                return audio->pause();
            return QtFuture::makeReadyFuture();
        };
        m_player = std::make_unique<TasmeeVoicePlayer>(m_store, pauseRecitation, historyPlayerFactory());
    }
    return m_player.get();
}

void TasmeeHistoryState::stopPlayer()
{
    if (m_player)
        m_player->stop();
}

// The hash gives an empty string for a surah it does not hold, so surah 18 reads as "18" until its
// name has been loaded.
QString TasmeeHistoryState::surahName(int surah) const
{
    const QString name = m_names.value(surah);
    return name.isEmpty() ? QString::number(surah) : name;
}

QString TasmeeHistoryState::subtitle() const
{
    return tasmeeHistorySubtitle(m_loading, m_stats.sittings);
}

QVariantMap TasmeeHistoryState::stats() const
{
    return {{u"streak"_s, m_stats.streakDays},
            {u"streakLabel"_s, tasmeeStreakLabel(m_stats.streakDays)},
            {u"ayahs"_s, m_stats.distinctAyahs},
            {u"time"_s, tasmeeHours(m_stats.totalSeconds)}};
}

// The rows keep the order of m_spots, because openSpot takes a row's index back into that list.
// Relative times are worked out against the repository's clock at each read, not at load time.
QVariantList TasmeeHistoryState::spots() const
{
    const QDateTime now = TasmeeHistoryRepository::instance().clock().now();
    QVariantList list;
    for (const TasmeeTroubleSpot& spot : m_spots) {
        const std::optional<TasmeeVoiceClip> clip = spot.clip();
        // Words go along only for a spot with flagged words. The hash may still hold an ayah's
        // words from an earlier load, and these are not shown once the flags are gone.
        const QStringList words = spot.flags.flaggedWords.isEmpty() ? QStringList() : m_words.value(spot.key());
        list.append(QVariantMap{{u"surah"_s, spot.surah},
                                {u"ayah"_s, spot.ayah},
                                {u"page"_s, spot.page},
                                {u"title"_s, ayahTitle(surahName(spot.surah), spot.ayah)},
                                {u"occasions"_s, spot.occasions},
                                {u"line"_s, tasmeeTroubleNote(spot.reason, spot.flags) + u" · "_s + tasmeeSince(spot.lastAt, now)},
                                {u"offered"_s, tasmeeClipOffered(clip, spot.sittingId)},
                                {u"sittingId"_s, spot.sittingId},
                                {u"clipKey"_s, clip ? clip->key : QString()},
                                {u"clipStart"_s, clip ? clip->start : 0},
                                {u"clipLength"_s, clip ? clip->length : 0},
                                {u"words"_s, words},
                                {u"flagged"_s, tasmeePositionList(spot.flags.flaggedWords)},
                                {u"missed"_s, tasmeePositionList(spot.flags.missedWords)}});
    }
    return list;
}

QVariantList TasmeeHistoryState::stale() const
{
    const QDateTime now = TasmeeHistoryRepository::instance().clock().now();
    QVariantList list;
    for (const TasmeeStaleAyah& ayah : m_stale)
        list.append(QVariantMap{{u"surah"_s, ayah.surah},
                                {u"ayah"_s, ayah.ayah},
                                {u"page"_s, ayah.page},
                                {u"title"_s, ayahTitle(surahName(ayah.surah), ayah.ayah)},
                                {u"days"_s, tasmeeDays(ayah.daysSince(now))}});
    return list;
}

QVariantList TasmeeHistoryState::sittings() const
{
    const QDateTime now = TasmeeHistoryRepository::instance().clock().now();
    QVariantList list;
    for (const TasmeeSittingRecord& s : m_sittings)
        list.append(QVariantMap{{u"id"_s, s.id},
                                {u"title"_s, s.title},
                                {u"subtitle"_s, s.subtitle},
                                {u"line"_s, tasmeeSittingLine(s, now)},
                                {u"alert"_s, s.corrections != 0 || s.hints != 0 || s.skipped != 0},
                                {u"corrected"_s, s.corrections >= 1},
                                {u"hasAudio"_s, s.hasAudio},
                                {u"recited"_s, s.recited},
                                {u"hints"_s, s.hints},
                                {u"skipped"_s, s.skipped},
                                {u"corrections"_s, s.corrections},
                                {u"tags"_s, tagMaps(tasmeeSittingTags(s))}});
    return list;
}

namespace {

// What one load brings back, kept apart from the members until the load is known to be the current
// one. `names` and `words` hold only what the caches lacked, so reload() merges them instead of
// replacing the caches.
struct HistoryLists
{
    TasmeeStats stats;
    QList<TasmeeTroubleSpot> spots;
    QList<TasmeeStaleAyah> stale;
    QList<TasmeeSittingRecord> sittings;
    QHash<int, QString> names;
    QHash<QString, QStringList> words;
};

// The caches are taken by value: the coroutine is suspended at each co_await, and the members may
// change meanwhile. The reads run one after another, each starting once the one before has
// answered.
CoFuture<HistoryLists> readHistory(QHash<int, QString> knownNames, QHash<QString, QStringList> knownWords)
{
    TasmeeHistoryRepository& history = TasmeeHistoryRepository::instance();
    HistoryLists lists;
    QFuture<TasmeeStats> stats = onUiThread(history.stats());
    lists.stats = co_await stats;
    QFuture<QList<TasmeeTroubleSpot>> spots = onUiThread(history.troubleSpots());
    lists.spots = co_await spots;
    QFuture<QList<TasmeeStaleAyah>> stale = onUiThread(history.stale());
    lists.stale = co_await stale;
    QFuture<QList<TasmeeSittingRecord>> recent = onUiThread(history.recent());
    lists.sittings = co_await recent;

    // Each surah is listed once however many rows share it: spots in 2, 2 and 18 with stale ayahs
    // in 18 and 36 give 2, 18, 36, hence at most three look-ups.
    QList<int> surahs;
    for (const TasmeeTroubleSpot& s : lists.spots)
        if (!surahs.contains(s.surah))
            surahs.append(s.surah);
    for (const TasmeeStaleAyah& s : lists.stale)
        if (!surahs.contains(s.surah))
            surahs.append(s.surah);
    for (int surah : surahs) {
        if (knownNames.contains(surah))
            continue;
        QFuture<std::optional<QString>> name = readSurahName(surah);
        const std::optional<QString> found = co_await name;
        // A name that was not found is not recorded, so the next load asks for it again; until
        // then surahName() shows the number.
        if (found)
            lists.names.insert(surah, *found);
    }
    for (const TasmeeTroubleSpot& s : lists.spots) {
        // Words are fetched only where a flag needs them and no earlier load has them. An empty
        // answer is not stored either, which leaves it to be tried again.
        if (s.flags.flaggedWords.isEmpty() || knownWords.contains(s.key()))
            continue;
        QFuture<QStringList> words = tasmeeAyahWords(s.surah, s.ayah);
        const QStringList read = co_await words;
        if (!read.isEmpty())
            lists.words.insert(s.key(), read);
    }
    co_return lists;
}

} // namespace

// Each call takes a new generation, so of two overlapping loads only the later may write.
// m_loading is not set back to true here: a refresh keeps the present rows visible until the new
// ones replace them.
void TasmeeHistoryState::reload()
{
    const quint64 generation = ++m_generation;
    whenFinished(this, readHistory(m_names, m_words).future(),
                 [generation](TasmeeHistoryState& self, QFuture<HistoryLists> done) {
                     // A later load owns the screen; this one's answer is old.
                     if (generation != self.m_generation)
                         return;
                     try {
                         // result() rethrows a failed load, and it runs before any member is
                         // written, so the old lists stay whole.
                         const HistoryLists lists = done.result();
                         for (auto it = lists.names.cbegin(); it != lists.names.cend(); ++it)
                             self.m_names.insert(it.key(), it.value());
                         for (auto it = lists.words.cbegin(); it != lists.words.cend(); ++it)
                             self.m_words.insert(it.key(), it.value());
                         self.m_stats = lists.stats;
                         self.m_spots = lists.spots;
                         self.m_sittings = lists.sittings;
                         // An ayah that is both a spot and due for revision is dropped from the
                         // stale list by its key, and so appears only among the spots.
                         QSet<QString> spotKeys;
                         for (const TasmeeTroubleSpot& s : lists.spots)
                             spotKeys.insert(s.key());
                         self.m_stale.clear();
                         for (const TasmeeStaleAyah& s : lists.stale)
                             if (!spotKeys.contains(s.key()))
                                 self.m_stale.append(s);
                     } catch (...) {
                         // What was shown stays.
                     }
                     // Placed after the try block so that a failed load also ends the loading
                     // state and notifies QML.
                     self.m_loading = false;
                     emit self.changed();
                 });
}

// Removes the row before the repository has answered, remembering the record and its index so that
// a failure can put it back. The figures in m_stats wait for the reload.
void TasmeeHistoryState::deleteSitting(const QString& sittingId)
{
    stopPlayer();
    std::optional<std::pair<qsizetype, TasmeeSittingRecord>> removed;
    for (qsizetype i = 0; i < m_sittings.size(); ++i) {
        if (m_sittings[i].id == sittingId) {
            removed = std::pair(i, m_sittings.takeAt(i));
            emit changed();
            // takeAt has shortened the list, so the loop must end here; the id is expected once.
            break;
        }
    }
    whenFinished(this, onUiThread(TasmeeHistoryRepository::instance().deleteSitting(sittingId)),
                 [sittingId, removed](TasmeeHistoryState& self, QFuture<void> done) {
                     try {
                         // The future is finished by now, so this does not block; it is called
                         // because it rethrows the failure of the deletion.
                         done.waitForFinished();
                     } catch (...) {
                         // Not deleted: the row comes back (also when the reload fails) and the
                         // recording stays.
                         if (removed && std::none_of(self.m_sittings.cbegin(), self.m_sittings.cend(),
                                                     [&](const TasmeeSittingRecord& s) { return s.id == sittingId; })) {
                             // The list may have shrunk since: a row taken from index 4 goes in at
                             // 2 when only two rows are left, as inserting past the end is not
                             // allowed.
                             self.m_sittings.insert(std::min(removed->first, self.m_sittings.size()), removed->second);
                             emit self.changed();
                         }
                         emit self.failed(u"تعذّر حذف الجلسة"_s);
                         self.reload();
                         return;
                     }
                     // The recording goes only after the record is deleted, so a failed deletion
                     // does not leave a sitting that has lost its audio.
                     self.m_store.discard(sittingId);
                     self.reload();
                 });
}

// Unlike deleteSitting, it leaves the rows in place until the reload answers. If the repository
// fails, the recordings are not touched. The name and word caches are kept, since they describe
// the Quran text and not the history.
void TasmeeHistoryState::clearEverything()
{
    stopPlayer();
    whenFinished(this, onUiThread(TasmeeHistoryRepository::instance().clearAll()),
                 [](TasmeeHistoryState& self, QFuture<QStringList> done) {
                     try {
                         done.waitForFinished();
                     } catch (...) {
                         emit self.failed(u"تعذّر مسح السجل"_s);
                         self.reload();
                         return;
                     }
                     // A non-empty answer is reported as recordings that could not be deleted. The
                     // record itself is already cleared, so the reload follows either way.
                     if (!self.m_store.discardAll().isEmpty())
                         emit self.failed(u"تعذّر حذف بعض التسجيلات"_s);
                     self.reload();
                 });
}

// Searches the same maps the list shows, so the sheet gets exactly its row's values. An id no
// longer in the list emits nothing.
void TasmeeHistoryState::openSitting(const QString& sittingId)
{
    stopPlayer();
    const QVariantList all = sittings();
    for (const QVariant& s : all) {
        if (s.toMap().value(u"id"_s).toString() == sittingId) {
            emit sittingReady(s.toMap());
            return;
        }
    }
}

// Builds the one map both ways of opening a spot emit, so a new key belongs here. The title
// prefers the label: with an empty label, ayah 5 is titled by "5". Without a clip, the key is
// empty and both clip numbers are 0.
QVariantMap TasmeeHistoryState::spotSheet(int surah, int ayah, int page, const QString& label,
                                          TasmeeRevealReason reason, const TasmeeUnitFlags& flags, bool verified,
                                          int occasions, const QString& sittingId,
                                          const std::optional<TasmeeVoiceClip>& clip) const
{
    return {{u"surah"_s, surah},
            {u"ayah"_s, ayah},
            {u"page"_s, page},
            {u"surahName"_s, surahName(surah)},
            {u"title"_s, surahName(surah) + u" · الآية "_s + (label.isEmpty() ? QString::number(ayah) : label)},
            {u"label"_s, label},
            {u"headline"_s, tasmeeSpotHeadline(reason, flags)},
            {u"raised"_s, tasmeeSpotRaised(reason, flags)},
            {u"verified"_s, verified},
            {u"occasions"_s, occasions},
            {u"sittingId"_s, sittingId},
            {u"offered"_s, tasmeeClipOffered(clip, sittingId)},
            {u"clipKey"_s, clip ? clip->key : QString()},
            {u"clipStart"_s, clip ? clip->start : 0},
            {u"clipLength"_s, clip ? clip->length : 0},
            {u"flagged"_s, tasmeePositionList(flags.flaggedWords)},
            {u"missed"_s, tasmeePositionList(flags.missedWords)}};
}

void TasmeeHistoryState::openSpot(int index)
{
    stopPlayer();
    // QML may hold an index from before a reload that shortened the list, so one out of range is
    // ignored.
    if (index < 0 || index >= m_spots.size())
        return;
    const TasmeeTroubleSpot& s = m_spots[index];
    emit spotReady(spotSheet(s.surah, s.ayah, s.page, s.label, s.reason, s.flags, s.verified, s.occasions,
                             s.sittingId, s.clip()));
}

void TasmeeHistoryState::openSpotFromUnit(const QVariantMap& unit)
{
    stopPlayer();
    const int surah = unit.value(u"surah"_s).toInt();
    // May run after this call has returned, so it holds copies of the map and the surah, and
    // receives the object as an argument instead of capturing it.
    const auto show = [unit, surah](TasmeeHistoryState& self) {
        TasmeeUnitFlags flags;
        flags.flaggedWords = positionSet(unit.value(u"flagged"_s));
        flags.missedWords = positionSet(unit.value(u"missed"_s));
        const int ayah = unit.value(u"ayah"_s).toInt();
        // A unit comes from a single sitting and carries no count of occasions, so 0 is passed.
        // The clip is rebuilt from surah, ayah, start and length, the inner map having no key.
        emit self.spotReady(self.spotSheet(
            surah, ayah, unit.value(u"page"_s).toInt(), unit.value(u"label"_s).toString(), reasonOf(unit.value(u"reason"_s)),
            flags, unit.value(u"verified"_s).toBool(), 0, unit.value(u"sittingId"_s).toString(),
            tasmeeClipOf(surah, ayah, unit.value(u"clipStart"_s).toLongLong(), unit.value(u"clipLength"_s).toLongLong())));
    };
    // With the name cached, spotReady fires before this call returns; otherwise it fires after the
    // look-up, whether that finds a name or not.
    if (m_names.contains(surah)) {
        show(*this);
        return;
    }
    whenFinished(this, readSurahName(surah), [show, surah](TasmeeHistoryState& self, QFuture<std::optional<QString>> done) {
        try {
            if (const std::optional<QString> name = done.result())
                self.m_names.insert(surah, *name);
        } catch (...) {
            // The number stands for the name.
        }
        show(self);
    });
}

void TasmeeHistoryState::openAyah(int surah, int ayah, int page)
{
    QuranController* reader = ServiceRegistry::global().tryFind<QuranController>();
    if (!reader) {
        if (page > 0)
            emit ayahOpened(page);
        return;
    }
    whenFinished(this, onUiThread(reader->navigateToAyah(surah, ayah)),
                 [page](TasmeeHistoryState& self, QFuture<bool> done) {
                     // Starts as the caller's page and is replaced only when navigation succeeds
                     // and the reader is still registered. With page 0 and a failed navigation it
                     // stays 0, and no signal goes out.
                     int shown = page;
                     try {
                         if (done.result()) {
                             if (QuranController* r = ServiceRegistry::global().tryFind<QuranController>())
                                 shown = r->currentPage();
                         }
                     } catch (...) {
                         // The stored page stands.
                     }
                     if (shown > 0)
                         emit self.ayahOpened(shown);
                 });
}

} // namespace sq
