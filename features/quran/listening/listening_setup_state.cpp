/*
 * Holds what the listener has chosen on the sheet and turns it into a call to the engine.
 * initialise() fills the choices from the settings, the reader and the engine; the setters then
 * change them, emit changed() and store those that are kept. A selection is a plain ayah range,
 * the ranges of the open page or a resolved segment, and effectiveRanges() decides which one
 * counts. Work that waits is written as coroutines that check after a wait whether the sheet is
 * still there. Playing ends in a close request or a toast.
 */
#include "features/quran/listening/listening_setup_state.h"

#include "core/badges/app_new_features.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/settings/settings_controller.h"
#include "features/quran/listening/listening_picker_rows.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <algorithm>

namespace sq {

namespace {

QString n(int value)
{
    return formatNumerals(QString::number(value));
}

// Tested after a wait: the pointer turns null when the object is destroyed, and shown() covers a
// sheet that was put away but still exists. In both cases the coroutine must stop before touching
// members.
bool alive(const QPointer<ListeningSetupState>& self)
{
    return self && self->shown();
}

} // namespace

// Only the services are stored here; the stored choices and the reader's place are read by
// initialise().
ListeningSetupState::ListeningSetupState(ListeningSetupServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

// The order matters: the settings come first, then the reader's page and surah, and the engine
// last, so that what is playing now overrides what was stored.
void ListeningSetupState::initialise()
{
    if (const SettingsController* settings = m_services.settings) {
        m_speed = settings->audioPlaybackSpeed();
        // A stored 0 means off and leaves the switch and the count as they were. It must be tested
        // before snapping, which would turn 0 into 2.
        if (const int each = settings->audioRepeatCount(); each != 0) {
            m_eachAyahOn = true;
            m_eachAyahTimes = snapRepeatCount(each);
        }
        if (const int passage = settings->audioPassageRepeatCount(); passage != 0) {
            m_passageRepeatOn = true;
            m_passageTimes = snapRepeatCount(passage);
        }
        m_ayahGap = settings->ayahRepeatGap();
        m_passageGap = settings->passageRepeatGap();
        m_talqeenOn = settings->audioTalqeen();
        const double factor = QuranTalqeen::fromPercent(settings->audioTalqeenTurn()).factor();
        // These three factors are exact in binary, so comparing with == works. Any other factor
        // leaves the present one in place.
        if (factor == 1.0 || factor == 1.5 || factor == 2.0)
            m_talqeenFactor = factor;
    }
    ListeningSetupQuran* quran = m_services.quran;
    // Set before readPageOffer(), which reads m_page as it starts.
    m_page = quran ? quran->currentPage() : 0;
    // Not waited on: the page's ranges come later and are announced by their own changed().
    readPageOffer();

    int surah = quran ? quran->currentSurah() : 0;
    // Outside 1 to 114 the reader has no usable surah, so the first one listed is taken, or 1 when
    // the list is empty.
    if (surah < 1 || surah > 114) {
        const QList<SurahModel> surahs = quran ? quran->surahs() : QList<SurahModel>();
        surah = surahs.isEmpty() ? 1 : surahs.first().num;
    }
    int first = 1;
    std::optional<QuranAudioPlaybackState> playing;
    if (m_services.engine) {
        playing = m_services.engine->playbackState();
        // The range starts at the ayah being played only if the same surah is playing. With 2:255
        // playing and the reader in surah 2, the range becomes 255 to the surah's last ayah;
        // otherwise it starts at 1.
        if (playing->surahNumber == surah)
            first = playing->ayahNumber.value_or(1);
    }
    const int count = ayahCountFor(surah);
    m_surahNum = surah;
    m_fromAyah = std::clamp(first, 1, count);
    m_toAyah = count;
    if (playing)
        m_speed = playing->playbackSpeed;
    emit changed();
}

// The result is at least 1, even for an unknown surah or without a reader. The callers use it as
// the upper bound of std::clamp with 1 as the lower, and a bound below 1 would be undefined
// behaviour.
int ListeningSetupState::ayahCountFor(int surah) const
{
    if (m_services.quran) {
        for (const SurahModel& model : m_services.quran->surahs()) {
            if (model.num == surah)
                return std::max(model.ayahCount, 1);
        }
    }
    return 1;
}

// Falls back to the surah's number when the list does not hold it, so that the sentences built
// from it stay complete.
QString ListeningSetupState::surahName(int surah) const
{
    if (m_services.quran) {
        for (const SurahModel& model : m_services.quran->surahs()) {
            if (model.num == surah)
                return model.nameAr;
        }
    }
    return n(surah);
}

// A voice without an Arabic name is shown by its id, and a general word stands in when no voice is
// found.
QString ListeningSetupState::voiceName() const
{
    const std::optional<Recitation> recitation = selectedRecitation();
    if (!recitation)
        return QStringLiteral("القارئ");
    return recitation->arabicName && !recitation->arabicName->isEmpty() ? *recitation->arabicName : recitation->id;
}

QString ListeningSetupState::voiceId() const
{
    return m_services.downloads ? m_services.downloads->selectedReciterId() : QString();
}

QString ListeningSetupState::voiceImageUrl() const
{
    const std::optional<Recitation> recitation = selectedRecitation();
    return recitation ? recitation->imageUrl.value_or(QString()) : QString();
}

QString ListeningSetupState::voiceSubtitle() const
{
    const std::optional<Recitation> recitation = selectedRecitation();
    return recitation ? recitation->riwayah + reciterRowSuffix(*recitation) : QString();
}

QString ListeningSetupState::pageRepeatSubtitle() const
{
    if (m_pageRanges.isEmpty())
        return {};
    const QuranAudioRange& first = m_pageRanges.first();
    const QuranAudioRange& last = m_pageRanges.last();
    // The page's ranges hold one per surah in rising order, so equal surahs at both ends mean a
    // single range and the names can be left out. Otherwise each end is given with its surah's
    // name.
    if (first.surah == last.surah)
        return QStringLiteral("من الآية ") + n(first.fromAyah) + QStringLiteral(" إلى ") + n(last.toAyah);
    return QStringLiteral("من ") + surahName(first.surah) + u' ' + n(first.fromAyah) + QStringLiteral(" إلى ")
        + surahName(last.surah) + u' ' + n(last.toAyah);
}

QObject* ListeningSetupState::settingsObject() const
{
    return m_services.settings;
}

bool ListeningSetupState::surahsLoaded() const
{
    return m_services.quran && !m_services.quran->surahs().isEmpty();
}

// The one place that decides what will be played. In ayah mode a repeated page wins over the from
// and to fields, because it may span several surahs and those fields cannot.
QList<QuranAudioRange> ListeningSetupState::effectiveRanges() const
{
    if (m_segmentMode == QuranAudioSegmentMode::ayahs) {
        if (!m_pageRepeatRanges.isEmpty())
            return m_pageRepeatRanges;
    } else {
        // May be empty, when a mode was chosen but no segment picked yet. summary() then shows a
        // prompt and startConfiguredPlayback() refuses to start.
        return m_segmentRanges;
    }
    return {QuranAudioRange{m_surahNum, m_fromAyah, m_toAyah}};
}

std::optional<Recitation> ListeningSetupState::selectedRecitation() const
{
    if (!m_services.downloads)
        return std::nullopt;
    return m_services.downloads->recitationOrNull(m_services.downloads->selectedReciterId());
}

// Also false when the voice cannot be found; the start then takes the whole-surah way, since ayah
// ranges need timings.
bool ListeningSetupState::selectedAyahTimed() const
{
    const std::optional<Recitation> recitation = selectedRecitation();
    return recitation && recitation->isAyahTimed();
}

QString ListeningSetupState::summary() const
{
    if (m_segmentMode == QuranAudioSegmentMode::ayahs)
        return {};
    const QList<QuranAudioRange> ranges = effectiveRanges();
    if (ranges.isEmpty())
        return QStringLiteral("اختر ") + segmentUnitWord(m_segmentMode) + QStringLiteral(" لتحديد بداية المقطع ونهايته.");
    return QStringLiteral("من سورة ") + surahName(ranges.first().surah) + u' ' + n(ranges.first().fromAyah)
        + QStringLiteral(" إلى سورة ") + surahName(ranges.last().surah) + u' ' + n(ranges.last().toAyah);
}

// --- switches, counts and gaps

void ListeningSetupState::setEachAyahOn(bool on)
{
    m_eachAyahOn = on;
    emit changed();
    // Every repeat setter stores both counts and both gaps together, so the settings match the
    // sheet after each change.
    saveRepeats();
}

void ListeningSetupState::setPassageRepeatOn(bool on)
{
    m_passageRepeatOn = on;
    emit changed();
    saveRepeats();
}

void ListeningSetupState::setSurahRepeatOn(bool on)
{
    // Kept for this sheet only and not stored. It is read when a voice without ayah timings
    // starts.
    m_surahRepeatOn = on;
    emit changed();
}

void ListeningSetupState::setEachAyahTimes(int times)
{
    m_eachAyahTimes = times;
    emit changed();
    saveRepeats();
}

void ListeningSetupState::setPassageTimes(int times)
{
    m_passageTimes = times;
    emit changed();
    saveRepeats();
}

void ListeningSetupState::setAyahGapCode(int code)
{
    m_ayahGap = QuranRepeatGap::fromCode(code);
    emit changed();
    saveRepeats();
}

void ListeningSetupState::setPassageGapCode(int code)
{
    m_passageGap = QuranRepeatGap::fromCode(code);
    emit changed();
    saveRepeats();
}

void ListeningSetupState::setTalqeenOn(bool on)
{
    m_talqeenOn = on;
    emit changed();
    // The settings mark the feature opened as they store the switch; without them it is
    // marked here.
    if (m_services.settings)
        m_services.settings->setAudioTalqeen(on);
    else
        markNewFeatureOpened(QStringLiteral("reader.talqeen"));
}

void ListeningSetupState::setTalqeenFactor(double factor)
{
    // Stored as a whole percentage, 1.5 as 150, which is the form initialise() reads back; qRound
    // keeps a product just under the whole number from losing one.
    m_talqeenFactor = factor;
    emit changed();
    if (m_services.settings)
        m_services.settings->setAudioTalqeenTurn(qRound(factor * 100));
}

void ListeningSetupState::setSpeed(double speed)
{
    // With settings the speed is only stored here, and startConfiguredPlayback() gives it to the
    // engine before playing. Without settings the engine is told directly.
    m_speed = speed;
    emit changed();
    if (m_services.settings)
        m_services.settings->setAudioPlaybackSpeed(speed);
    else if (m_services.engine)
        m_services.engine->setPlaybackSpeed(speed); // a failure changes nothing here
}

void ListeningSetupState::saveRepeats()
{
    SettingsController* settings = m_services.settings;
    if (!settings)
        return;
    // Not waited on: a failed store never reaches the sheet.
    settings->setAudioRepeatCount(m_eachAyahOn ? m_eachAyahTimes : 0);
    // Off is stored as 0, the value initialise() reads as off, so the count behind a switched-off
    // repeat is not stored.
    settings->setAudioPassageRepeatCount(m_passageRepeatOn ? m_passageTimes : 0);
    settings->setAudioAyahRepeatGap(m_ayahGap);
    settings->setAudioPassageRepeatGap(m_passageGap);
}

// --- range and segments

void ListeningSetupState::nudgeAyah(int delta, bool start)
{
    const int count = ayahCountFor(m_surahNum);
    // Moving an end by hand leaves the page or segment selection, which would otherwise still win
    // in effectiveRanges().
    clearResolvedSegment();
    if (start) {
        m_fromAyah = std::clamp(m_fromAyah + delta, 1, count);
        // The end is pushed along so that from never passes to: with 5 to 5, one step up on the
        // start gives 6 to 6. The other branch pulls the start down in the same way.
        m_toAyah = std::max(m_toAyah, m_fromAyah);
    } else {
        m_toAyah = std::clamp(m_toAyah + delta, 1, count);
        m_fromAyah = std::min(m_fromAyah, m_toAyah);
    }
    emit changed();
}

// The value is taken as it is, so it must already lie within the surah; commitTypedAyah() checks
// it first. With 10 to 20, a typed start of 25 gives 25 to 25.
void ListeningSetupState::setTypedAyah(int value, bool start)
{
    clearResolvedSegment();
    if (start) {
        m_fromAyah = value;
        m_toAyah = std::max(m_toAyah, value);
    } else {
        m_toAyah = value;
        m_fromAyah = std::min(m_fromAyah, value);
    }
    emit changed();
}

ListeningToast ListeningSetupState::typedAyahRejection(TypedAyahProblem problem) const
{
    if (problem == TypedAyahProblem::notANumber)
        return {QStringLiteral("اكتب رقم الآية."), QStringLiteral("info")};
    // Any problem other than a text that is no number is answered with the permitted range, from 1
    // to the surah's count.
    const int count = ayahCountFor(m_surahNum);
    return {QStringLiteral("سورة ") + surahName(m_surahNum) + u' ' + n(count) + QStringLiteral(" آية، فاكتب رقمًا من ")
                + n(1) + QStringLiteral(" إلى ") + n(count) + u'.',
            QStringLiteral("info")};
}

// The returned text is what the field should show next: the accepted number in the app's numerals,
// or the old one when the input was refused.
TypedAyahCommit ListeningSetupState::commitTypedAyah(const QString& text, bool start)
{
    const int current = start ? m_fromAyah : m_toAyah;
    const QString shown = n(current);
    // Leaving a field untouched must change nothing; going on to setTypedAyah() would drop a
    // chosen page or segment.
    if (text == shown)
        return {shown, std::nullopt, std::nullopt};
    const auto [number, problem] = checkTypedAyah(text, ayahCountFor(m_surahNum));
    TypedAyahCommit commit{number ? n(*number) : shown, number, std::nullopt};
    if (number) {
        // The same number written in another way only has its text tidied, again without dropping
        // the segment.
        if (*number != current)
            setTypedAyah(*number, start);
    } else if (problem && !text.trimmed().isEmpty()) {
        // Reached only for text that is not blank: a field left empty quietly gets its old number
        // back without a toast.
        commit.toast = typedAyahRejection(*problem);
        report(*commit.toast);
    }
    return commit;
}

QString ListeningSetupState::commitTypedAyahText(const QString& text, bool start)
{
    // The toast can be left out of the result, since commitTypedAyah() has already sent it through
    // report().
    return commitTypedAyah(text, start).text;
}

void ListeningSetupState::setSegmentMode(QuranAudioSegmentMode mode)
{
    if (mode == QuranAudioSegmentMode::ayahs) {
        clearResolvedSegment();
    } else {
        // Choosing a mode empties the ranges until a segment is picked, so nothing from the former
        // mode can be played under the new one. The surah and ayah fields keep their values.
        m_segmentMode = mode;
        m_segmentRanges.clear();
        m_pageRepeatRanges.clear();
        m_segmentName.reset();
        m_segmentLabel.reset();
    }
    emit changed();
}

// Goes back to a plain ayah range without emitting; the callers emit once after their own changes.
// It also empties the repeated page, so repeatPage() has to call it before setting those ranges.
void ListeningSetupState::clearResolvedSegment()
{
    m_pageRepeatRanges.clear();
    if (m_segmentMode == QuranAudioSegmentMode::ayahs && m_segmentRanges.isEmpty() && !m_segmentName && !m_segmentLabel)
        return;
    m_segmentMode = QuranAudioSegmentMode::ayahs;
    m_segmentRanges.clear();
    m_segmentName.reset();
    m_segmentLabel.reset();
}

void ListeningSetupState::pickSurah(int surah)
{
    if (!m_shown)
        return;
    const int count = ayahCountFor(surah);
    clearResolvedSegment();
    m_surahNum = surah;
    // The old ends are kept as far as the new surah allows: 200 to 286 becomes 7 to 7 in a surah
    // of 7 ayahs, and 3 to 5 stays. The start goes first, as it is the lower bound for the end.
    m_fromAyah = std::clamp(m_fromAyah, 1, count);
    m_toAyah = std::clamp(m_toAyah, m_fromAyah, count);
    emit changed();
}

// A segment runs from its own opening to the ayah before the next one's. If it opens at 2:142 and
// the next at 2:253, the range is 2:142 to 2:252. An unknown number leaves the selection as it
// was.
CoFuture<void> ListeningSetupState::resolveStructuredSegment(QuranAudioSegmentMode mode, int number)
{
    QPointer<ListeningSetupState> self(this);
    ListeningSetupQuran* quran = m_services.quran;
    if (!quran || !alive(self))
        co_return;
    // Holds the guarded pointer, not this, so a call after the sheet is gone gives 1 and does not
    // touch a dead object.
    const AyahCountOf countOf = [self](int surah) { return self ? self->ayahCountFor(surah) : 1; };
    // The default end, used for the last segment, which has no next opening to stop at.
    const AyahPlace lastAyah{114, ayahCountFor(114)};
    const QString label = segmentPartitionLabel(mode, number);
    AyahPlace start;
    AyahPlace end = lastAyah;
    QString name;
    if (mode == QuranAudioSegmentMode::juz) {
        QFuture<QList<JuzStartRow>> starting = quran->juzStarts();
        const QList<JuzStartRow> rows = co_await starting;
        if (!alive(self))
            co_return;
        const auto row = std::find_if(rows.begin(), rows.end(), [number](const JuzStartRow& r) { return r.num == number; });
        if (row == rows.end())
            co_return;
        start = {row->surahNum, row->ayahNum};
        // The next segment is taken by its place in the list, so the rows must come in reading
        // order.
        if (row + 1 != rows.end())
            end = previousAyah({(row + 1)->surahNum, (row + 1)->ayahNum}, countOf);
        for (const ThumunModel& thumn : quran->firstThumnPerJuz()) {
            if (thumn.juz == number)
                name = thumn.name.trimmed();
        }
    } else if (mode == QuranAudioSegmentMode::thumun || mode == QuranAudioSegmentMode::hizb) {
        // A thumn is found by its id, a hizb by the hizb number of its first thumn;
        // segmentPickerRows() gives out the same numbers.
        const bool byId = mode == QuranAudioSegmentMode::thumun;
        const QList<ThumunModel> list = byId ? quran->thumuns() : quran->firstThumnPerHizb();
        const auto found = std::find_if(list.begin(), list.end(), [&](const ThumunModel& thumn) {
            return (byId ? thumn.id : thumn.hizb) == number;
        });
        if (found == list.end())
            co_return;
        QFuture<std::optional<AyahPlace>> opening = quran->thumnOpening(*found);
        const std::optional<AyahPlace> at = co_await opening;
        if (!alive(self) || !at)
            co_return;
        start = *at;
        if (found + 1 != list.end()) {
            QFuture<std::optional<AyahPlace>> nextOpening = quran->thumnOpening(*(found + 1));
            const std::optional<AyahPlace> next = co_await nextOpening;
            if (!alive(self))
                co_return;
            if (next)
                end = previousAyah(*next, countOf);
        }
        name = found->name.trimmed();
    } else {
        co_return;
    }
    if (name.isEmpty())
        name = label;
    // The range building turns the two places into one range per surah, since a segment may cross
    // surahs.
    self->applyResolvedSegment(mode, label, name, rangesBetween(start, end, countOf));
}

void ListeningSetupState::applyResolvedSegment(QuranAudioSegmentMode mode, const QString& label, const QString& name,
                                               const QList<QuranAudioRange>& ranges)
{
    // A segment that resolves to nothing keeps the former selection and does not emit.
    if (ranges.isEmpty())
        return;
    m_segmentMode = mode;
    m_segmentName = name;
    m_segmentLabel = label;
    m_segmentRanges = ranges;
    m_surahNum = ranges.first().surah;
    m_fromAyah = ranges.first().fromAyah;
    // The surah and ayah fields show only the part in the first surah. A segment from 2:253 to
    // 3:92 shows surah 2 from 253 to its last ayah, while m_segmentRanges keeps the whole.
    m_toAyah = ranges.last().surah == m_surahNum ? ranges.last().toAyah : ayahCountFor(m_surahNum);
    emit changed();
}

void ListeningSetupState::repeatPage()
{
    if (m_pageRanges.isEmpty())
        return;
    Haptics::selectionClick();
    markNewFeatureOpened(QStringLiteral("reader.pageRepeat"));
    // Puts the mode back to ayahs, the only one in which effectiveRanges() looks at the page's
    // ranges. It must come before the assignment below, as it empties that list.
    clearResolvedSegment();
    m_pageRepeatRanges = m_pageRanges;
    // As with a segment, the fields mirror the first range only; a page with several surahs is
    // still played whole from m_pageRepeatRanges.
    m_surahNum = m_pageRanges.first().surah;
    m_fromAyah = m_pageRanges.first().fromAyah;
    m_toAyah = m_pageRanges.first().toAyah;
    // The switch is turned on with the count already chosen, and saveRepeats() below stores both,
    // so it stays on for the next sheet.
    m_passageRepeatOn = true;
    emit changed();
    saveRepeats();
}

CoFuture<void> ListeningSetupState::readPageOffer()
{
    QPointer<ListeningSetupState> self(this);
    if (!m_services.quran)
        co_return;
    // Copied into the coroutine, because after the wait the object may be gone and m_page with it.
    const int page = m_page;
    QList<QuranAudioRange> ranges;
    try {
        QFuture<QList<PageAyahEntry>> listing = m_services.quran->ayahsOnPage(page);
        ranges = pageRecitationRanges(page, co_await listing);
    } catch (...) {
        ranges.clear(); // a page that cannot be read offers nothing
    }
    // With no ranges nothing is announced, and repeatPage() goes on doing nothing.
    if (!alive(self) || ranges.isEmpty())
        co_return;
    self->m_pageRanges = ranges;
    emit self->changed();
}

// --- the pickers

namespace {

// Carries the plain number for the pick and the formatted one for display, so QML need not read a
// number back out of localised digits.
QVariantMap pickerRow(int number, const QString& title, const QString& subtitle)
{
    return {{QStringLiteral("number"), number},
            {QStringLiteral("numberText"), n(number)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle}};
}

} // namespace

QVariantList ListeningSetupState::surahPickerRows(const QString& query) const
{
    QVariantList rows;
    if (!m_services.quran)
        return rows;
    const std::optional<Recitation> recitation = selectedRecitation();
    // Folded once here, so that only the row texts are folded inside the loop.
    const QString folded = pickerSearchText(query);
    for (const SurahModel& surah : m_services.quran->surahs()) {
        // Surahs the chosen voice lacks are left out; when no voice is found, the list is not
        // narrowed.
        if (recitation && !recitation->hasSurah(surah.num))
            continue;
        if (!matchesFoldedQueryOf(folded, surahPickerCandidates(surah)))
            continue;
        rows << pickerRow(surah.num, surah.nameAr,
                          n(surah.ayahCount) + QStringLiteral(" آية · ")
                              + (surah.isMakki() ? QStringLiteral("مكية") : QStringLiteral("مدنية")));
    }
    return rows;
}

QVariantList ListeningSetupState::reciterPickerRows() const
{
    QVariantList rows;
    if (!m_services.downloads)
        return rows;
    const QString selected = m_services.downloads->selectedReciterId();
    for (const Recitation& voice : m_services.downloads->recitations()) {
        // The same naming rule as voiceName(), so the list and the sheet show a voice alike.
        const QString name = voice.arabicName && !voice.arabicName->isEmpty() ? *voice.arabicName : voice.id;
        rows << QVariantMap{{QStringLiteral("id"), voice.id},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("subtitle"),
                             reciterPickerSubtitle(voice, m_services.downloads->isNewRecitation(voice.id))},
                            {QStringLiteral("imageUrl"), voice.imageUrl.value_or(QString())},
                            {QStringLiteral("selected"), voice.id == selected}};
    }
    return rows;
}

QVariantList ListeningSetupState::segmentPickerRows(int mode, const QString& query) const
{
    QVariantList rows;
    if (!m_services.quran)
        return rows;
    // QML passes the mode as a number in the enum's order: 0 ayahs, 1 thumun, 2 hizb, 3 juz.
    // Reordering the enum would change what these numbers open.
    const auto segmentMode = QuranAudioSegmentMode(mode);
    QList<ThumunModel> entries;
    switch (segmentMode) {
    case QuranAudioSegmentMode::juz:
        entries = m_services.quran->firstThumnPerJuz();
        break;
    case QuranAudioSegmentMode::hizb:
        entries = m_services.quran->firstThumnPerHizb();
        break;
    case QuranAudioSegmentMode::thumun:
        entries = m_services.quran->thumuns();
        break;
    case QuranAudioSegmentMode::ayahs:
        return rows;
    }
    const QString folded = pickerSearchText(query);
    for (const ThumunModel& thumn : entries) {
        // This number comes back when a row is picked, so it must be the one
        // resolveStructuredSegment() searches for in that mode.
        const int number = segmentMode == QuranAudioSegmentMode::juz ? thumn.juz
            : segmentMode == QuranAudioSegmentMode::hizb             ? thumn.hizb
                                                                     : thumn.id;
        const QString label = segmentPartitionLabel(segmentMode, number);
        if (matchesFoldedQueryOf(folded, segmentPickerCandidates(number, thumn.name, label)))
            rows << pickerRow(number, thumn.name, label);
    }
    return rows;
}

// --- the voice

void ListeningSetupState::anchorSelectionToReciter()
{
    // Acts only when the voice lacks the present surah: the selection moves to the whole of the
    // first listed surah the voice has. If it has none of them, the selection stays.
    const std::optional<Recitation> recitation = selectedRecitation();
    if (!recitation || recitation->hasSurah(m_surahNum) || !m_services.quran)
        return;
    for (const SurahModel& surah : m_services.quran->surahs()) {
        if (recitation->hasSurah(surah.num)) {
            m_surahNum = surah.num;
            m_fromAyah = 1;
            m_toAyah = ayahCountFor(surah.num);
            clearResolvedSegment();
            emit changed();
            return;
        }
    }
}

// The id is taken by value, so the coroutine owns its copy and does not depend on the caller's
// string during the wait.
CoFuture<void> ListeningSetupState::pickReciter(QString id)
{
    QPointer<ListeningSetupState> self(this);
    if (id.isEmpty() || !alive(self) || !m_services.downloads)
        co_return;
    QFuture<void> selecting = m_services.downloads->selectReciter(id);
    co_await selecting;
    if (!alive(self))
        co_return;
    // Must follow the wait, because the voice is read back from the download controller's
    // selection. The changed() after it is still needed, since anchoring emits only when it moves
    // the selection.
    self->anchorSelectionToReciter();
    emit self->changed();
}

// --- the start

QuranPassageOptions ListeningSetupState::passageOptions() const
{
    // A count of 0 stands for a switched-off repeat, so the chosen count stays in the member while
    // its switch is off.
    QuranPassageOptions options;
    options.repeatCount = m_passageRepeatOn ? m_passageTimes : 0;
    options.gap = m_passageGap;
    options.eachAyah = m_eachAyahOn ? m_eachAyahTimes : 0;
    options.eachAyahGap = m_ayahGap;
    options.talqeen = m_talqeenOn ? QuranTalqeen(m_talqeenFactor) : QuranTalqeen::off();
    return options;
}

void ListeningSetupState::report(const ListeningToast& toast)
{
    // The parameter hides the signal of the same name, hence this->.
    emit this->toast(toast.message, toast.icon);
}

namespace {

enum class StartFailure { none, noTimings, audio, other };

// Throws the stored error again to learn its type. The message is filled only for an audio
// exception, so a caller should read it only for the audio result.
StartFailure classify(const std::exception_ptr& error, QString* message)
{
    if (!error)
        return StartFailure::none;
    try {
        std::rethrow_exception(error);
    } catch (const QuranAudioException& audio) {
        *message = audio.message();
        // Missing timings are recognised by fragments of the message text. Those constants must
        // follow the engine's wording, or such a failure would be shown as a plain audio error and
        // not fall back to the whole surah.
        if (message->contains(listening_start_texts::kNoTimingsFragment)
            || message->contains(listening_start_texts::kSurahOnlyFragment))
            return StartFailure::noTimings;
        return StartFailure::audio;
    } catch (...) {
        return StartFailure::other;
    }
}

} // namespace

// Checks the downloads, sets voice and speed, then plays, stopping quietly whenever the sheet is
// gone after a wait. A successful start asks the sheet to close; a refused one leaves it open with
// a toast.
CoFuture<void> ListeningSetupState::startConfiguredPlayback()
{
    using namespace listening_start_texts;
    QPointer<ListeningSetupState> self(this);
    // Taken as locals for use across the waits, but touched again only after alive() has held,
    // since the ports belong to the sheet's session.
    ListeningSetupEngine* engine = m_services.engine;
    ListeningSetupDownloads* downloads = m_services.downloads;
    if (!engine || !downloads || !alive(self))
        co_return;
    // Taken once, so a change made during the waits does not alter this start. The speed and the
    // repeats are read later, just before they are used.
    const QList<QuranAudioRange> ranges = effectiveRanges();
    if (ranges.isEmpty()) {
        report({QStringLiteral("اختر ") + segmentUnitWord(m_segmentMode) + QStringLiteral(" قبل تشغيل التلاوة."),
                QStringLiteral("info")});
        co_return;
    }
    std::exception_ptr failure;
    try {
        // Every surah of the passage is refreshed and checked before the engine is touched, so one
        // broken download stops the start without disturbing what is playing.
        for (const QuranAudioRange& range : ranges) {
            QFuture<void> refreshing = downloads->refreshOne(range.surah);
            co_await refreshing;
            if (!alive(self))
                co_return;
            if (downloads->stateFor(range.surah).hasBrokenLocalAudio()) {
                self->report({QStringLiteral("تنزيل سورة ") + self->surahName(range.surah)
                                  + QStringLiteral(" يحتاج إصلاحاً قبل التشغيل."),
                              QStringLiteral("info")});
                co_return;
            }
        }
        QFuture<void> voicing = engine->setReciter(downloads->selectedReciterId());
        co_await voicing;
        if (!alive(self))
            co_return;
        QFuture<void> speeding = engine->setPlaybackSpeed(self->m_speed);
        co_await speeding;
        if (!alive(self))
            co_return;
        // Without ayah timings the from and to fields cannot be honoured: the first range's surah
        // is played whole, and the surah repeat switch takes the place of the passage options.
        if (!self->selectedAyahTimed()) {
            QFuture<void> playing = engine->playSurah(ranges.first().surah);
            co_await playing;
            if (!alive(self))
                co_return;
            const bool repeats = self->m_surahRepeatOn;
            // Off is set as well as on, so a repeat left by an earlier start does not carry over.
            engine->setRepeatMode(repeats ? QuranRepeatMode::one : QuranRepeatMode::off);
            emit self->closeRequested();
            self->report(repeats ? ListeningToast{kSurahRepeats, QStringLiteral("repeat")}
                                 : ListeningToast{kUntimedWhole, QStringLiteral("speaker")});
            co_return;
        }
        const QuranPassageOptions options = self->passageOptions();
        QFuture<void> playing = engine->playAyahRanges(ranges, options);
        co_await playing;
        if (!alive(self))
            co_return;
        emit self->closeRequested();
        co_return;
    } catch (...) {
        // The error is kept and dealt with below because co_await is not allowed inside a catch
        // handler, and the fallback has to wait on the engine.
        failure = std::current_exception();
    }
    if (!alive(self))
        co_return;
    QString message;
    // Only the missing-timings failure goes on to the fallback; an audio error shows its own
    // message, and anything else is reported as a network problem.
    switch (classify(failure, &message)) {
    case StartFailure::none:
        co_return;
    case StartFailure::audio:
        self->report({message, QStringLiteral("info")});
        co_return;
    case StartFailure::other:
        self->report({kNetwork, QStringLiteral("network")});
        co_return;
    case StartFailure::noTimings:
        break;
    }
    bool fellBack = true;
    try {
        // The catalogue called the voice timed but the engine found no timings, so the selected
        // surah is tried whole, once. If that fails too, the sheet stays open and says so.
        QFuture<void> whole = engine->playSurah(self->m_surahNum);
        co_await whole;
    } catch (...) {
        fellBack = false;
    }
    if (!alive(self))
        co_return;
    if (fellBack) {
        emit self->closeRequested();
        self->report({kFellBackToSurah, QStringLiteral("speaker")});
    } else {
        self->report({kFallbackFailed, QStringLiteral("info")});
    }
}

} // namespace sq
