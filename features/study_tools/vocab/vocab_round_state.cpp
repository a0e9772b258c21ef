/*
 * Runs one vocabulary round: it keeps the items asked, the answers given and the position, and
 * turns them into the lists and maps a QML screen binds to. An item has to be answered before the
 * position moves on, and a position past the last item is what makes the summary. From there a new
 * list, either the missed items or a fresh pick whose pages may need loading, goes through the
 * same reset as the first. The maps are rebuilt from this state at every read, so `changed` is
 * enough to refresh a view.
 */
#include "features/study_tools/vocab/vocab_round_state.h"

#include "core/async/co_future.h"
#include "core/platform/debug_log.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_palettes.h"
#include "data/study/study_sample.h"
#include "features/study_tools/vocab/vocab_copy.h"
#include "features/study_tools/vocab/vocab_crops.h"
#include "features/study_tools/vocab/vocab_round_opening.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include <set>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QRectF rectOf(const MushafInkRect& r)
{
    return {r.left, r.top, r.width(), r.height()};
}

QVariantList listOf(const QList<int>& values)
{
    QVariantList out;
    for (const int v : values)
        out << v;
    return out;
}

// Loads the pages the picked items need and the state lacks, then hands both to `done`. The state
// is held weakly because it can be deleted while the load is pending; `done` runs only if it still
// exists, so the callback needs no check of its own. Parameters are taken by value, as references
// could dangle across the suspension.
CoFuture<void> placeAnother(QPointer<VocabRoundState> state, VocabRoundState::PageLoader load,
                            QList<VocabItem> picked, std::function<void(QMap<int, MushafWordIndexPtr>, QList<VocabItem>)> done)
{
    QList<int> missing;
    // Absent pages are asked for once: items on pages 5, 9 and 9, with 5 already held, request 9
    // alone.
    for (const VocabItem& item : picked)
        if (!state->pages().contains(item.page) && !missing.contains(item.page))
            missing.append(item.page);
    QMap<int, MushafWordIndexPtr> loaded;
    if (!missing.isEmpty() && load) {
        // A failed load leaves `loaded` empty, and the round can still be made from items whose
        // pages are already held.
        try {
            loaded = co_await load(missing);
        } catch (...) {
            debugLog(u"vocab: "_s, u"the pages of another round could not be loaded"_s);
        }
    }
    if (state)
        done(std::move(loaded), std::move(picked));
}

} // namespace

MushafPalette vocabActivePalette()
{
    if (SettingsController* settings = ServiceRegistry::global().tryFind<SettingsController>())
        return settings->activeMushafPalette();
    if (AppColors::instance()->isDark())
        if (const MushafPalette* dark = MushafPalettes::builtInById(u"default_dark"))
            return *dark;
    return MushafPalettes::defaultLight();
}

VocabRoundState::VocabRoundState(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_palette(vocabActivePalette())
{
    start(m_setup.items);
    // Compares before storing, so a chrome change that leaves the palette the same emits nothing.
    const auto refresh = [this] {
        const MushafPalette next = vocabActivePalette();
        if (next != m_palette) {
            m_palette = next;
            emit paletteChanged();
        }
    };
    connect(AppColors::instance(), &AppColors::chromeChanged, this, refresh);
}

QString VocabRoundState::sourceNote() const
{
    if (isSampleStudyData())
        return studySourceLine(QString());
    return u"المعنى من «السراج في بيان غريب القرآن»، والأسئلة من مركز تفسير"_s;
}

// The answers are resized with the items because both lists share one index; nullopt means not yet
// answered. An empty list puts the position at 0 of 0, which already counts as the summary.
void VocabRoundState::start(QList<VocabItem> items)
{
    m_items = std::move(items);
    m_picked = QList<std::optional<int>>(m_items.size());
    m_position = 0;
    emit changed();
}

bool VocabRoundState::knew(int i) const
{
    return m_picked.value(i) && *m_picked[i] == m_items[i].rightOption();
}

// Open items are left out, so `knownCount()`, the total less this list, would count them as known;
// the score is therefore read in the summary, where none is open.
QList<VocabItem> VocabRoundState::missedItems() const
{
    QList<VocabItem> missed;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_picked[i] && !knew(i))
            missed.append(m_items[i]);
    return missed;
}

// An answer outranks the position, so the current item shows its result as soon as it is answered.
// With item 0 known and the position on an unanswered 1 of 3, this gives known, current, open.
QStringList VocabRoundState::segments() const
{
    QStringList out;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_picked[i])
            out << (knew(i) ? u"known"_s : u"missed"_s);
        else
            out << (i == m_position ? u"current"_s : u"open"_s);
    }
    return out;
}

QVariantMap VocabRoundState::question() const
{
    // In the summary the position lies past the last item, so the lookups below would be out of
    // range.
    if (inSummary())
        return {};
    const VocabItem& item = m_items[m_position];
    const MushafWordIndexPtr index = m_setup.pages.value(item.page);
    const QList<int> words = index ? item.wordsOn(*index).value_or(QList<int>()) : QList<int>();
    const std::optional<int> chosen = m_picked[m_position];
    const int right = item.rightOption();
    QVariantList options;
    for (int o = 0; o < item.options.size(); ++o) {
        QString state = u"open"_s;
        // With the right option at 2 and a pick of 0 among four, the states are wrong, dim, right,
        // dim. A pick of −1 matches no option, so the right one is marked and the others are
        // dimmed.
        if (chosen)
            state = o == right ? u"right"_s : o == *chosen ? u"wrong"_s : u"dim"_s;
        options << QVariantMap{{u"text"_s, item.options[o]}, {u"state"_s, state}};
    }
    QString prompt = u"أيّ هذه معناها في الآية؟"_s;
    QString tone = u"plain"_s;
    // The −1 test has to come before the last branch, which would otherwise tell a reader who gave
    // up that the answer was wrong.
    if (chosen && *chosen == right)
        prompt = u"أصبت"_s, tone = u"right"_s;
    else if (chosen && *chosen == -1)
        prompt = u"هذا معناها في الآية"_s;
    else if (chosen)
        prompt = u"ليس هذا معناها هنا"_s, tone = u"wrong"_s;
    const QString ayahRef = VocabCopy::ayahRef(m_setup.surahNames.value(item.question.surah), item.question.ayah);
    return {
        {u"index"_s, index ? QVariant::fromValue(index) : QVariant()},
        {u"crop"_s, index ? rectOf(vocabStripCrop(*index, item, words)) : QRectF()},
        {u"words"_s, listOf(words)},
        {u"focusSurah"_s, item.question.surah},
        {u"focusAyah"_s, item.question.ayah},
        {u"name"_s, item.question.word + u"، "_s + ayahRef},
        {u"ayahRef"_s, ayahRef},
        {u"progress"_s, VocabCopy::progress(m_position + 1, total())},
        {u"prompt"_s, prompt},
        {u"tone"_s, tone},
        {u"answered"_s, bool(chosen)},
        {u"knew"_s, knew(m_position)},
        {u"last"_s, m_position == total() - 1},
        {u"options"_s, options},
    };
}

QVariantMap VocabRoundState::summary() const
{
    if (!inSummary())
        return {};
    const QList<VocabItem> missed = missedItems();
    std::set<int> pageNumbers;
    for (const VocabItem& item : m_items)
        pageNumbers.insert(item.page);
    QVariantList pages;
    for (const int page : pageNumbers) {
        const MushafWordIndexPtr index = m_setup.pages.value(page);
        if (!index)
            continue;
        QList<int> golden;
        QList<int> ringed;
        // Every item has an answer by now, as `next()` does not pass an open one, so whatever is
        // not known was missed.
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items[i].page != page)
                continue;
            const QList<int> words = m_items[i].wordsOn(*index).value_or(QList<int>());
            (knew(i) ? golden : ringed).append(words);
        }
        const MushafInkRect crop = vocabPageCrop(*index);
        // The crop's sides are taken as fractions of the canvas and scaled by it first: 1.0 by 0.5
        // on a canvas of 1000 by 1600 gives 1000 / 800 = 1.25. A height of zero gives 1.0 instead
        // of a division by zero.
        pages << QVariantMap{{u"page"_s, page},
                             {u"index"_s, QVariant::fromValue(index)},
                             {u"crop"_s, rectOf(crop)},
                             {u"aspect"_s, crop.height() > 0 && index->inkMap()->canvas.height() > 0
                                               ? crop.width() * index->inkMap()->canvas.width()
                                                     / (crop.height() * index->inkMap()->canvas.height())
                                               : 1.0},
                             {u"golden"_s, listOf(golden)},
                             {u"missed"_s, listOf(ringed)}};
    }
    QVariantList rows;
    for (const VocabItem& item : missed) {
        const MushafWordIndexPtr index = m_setup.pages.value(item.page);
        rows << QVariantMap{
            {u"index"_s, index ? QVariant::fromValue(index) : QVariant()},
            {u"words"_s, listOf(index ? item.wordsOn(*index).value_or(QList<int>()) : QList<int>())},
            {u"name"_s, item.question.word},
            {u"meaning"_s, item.question.answer},
            {u"ayahRef"_s, VocabCopy::ayahRef(m_setup.surahNames.value(item.question.surah), item.question.ayah)},
        };
    }
    // These labels must match what `primary()` and `secondary()` do, which choose by the same
    // test.
    const bool anyMissed = !missed.isEmpty();
    return {
        {u"score"_s, VocabCopy::score(knownCount(), total())},
        {u"pages"_s, pages},
        {u"missed"_s, rows},
        {u"primary"_s, anyMissed ? VocabCopy::review(int(missed.size())) : u"جولة أخرى"_s},
        {u"secondary"_s, anyMissed ? u"جولة أخرى"_s : u"عُد إلى الصفحة"_s},
    };
}

bool VocabRoundState::answer(int choice)
{
    if (inSummary() || m_picked[m_position])
        return false;
    const VocabItem& item = m_items[m_position];
    // −1 is stored like an option, so the item counts as answered; nullopt would leave it open.
    if (choice != -1 && (choice < 0 || choice >= item.options.size()))
        return false;
    Haptics::selectionClick();
    // Stored before the signal, since views read the answer back while handling it.
    m_picked[m_position] = choice;
    emit changed();
    // The round goes on whatever the store answers.
    m_setup.memory.record(item, choice == item.rightOption());
    return true;
}

void VocabRoundState::next()
{
    if (inSummary() || !m_picked[m_position])
        return;
    ++m_position;
    emit changed();
}

// Two missed of seven make a new round of two, with its own score.
void VocabRoundState::review()
{
    const QList<VocabItem> missed = missedItems();
    if (inSummary() && !missed.isEmpty())
        start(missed);
}

// `m_another` starts as a finished future, so the first call passes; calls made while a load is
// pending are ignored.
void VocabRoundState::anotherRound()
{
    if (!inSummary() || !m_another.isFinished())
        return;
    QList<VocabItem> picked = pickVocabRound(m_setup.source.items, m_setup.memory, m_setup.count,
                                             m_setup.generator ? m_setup.generator() : freshVocabGenerator());
    QPointer<VocabRoundState> self(this);
    m_another = placeAnother(self, m_setup.loadPages, std::move(picked),
                             [self](QMap<int, MushafWordIndexPtr> loaded, QList<VocabItem> picked) {
                                 // Pages that came back without an index are not stored, so a
                                 // later round can ask for them again.
                                 for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
                                     if (it.value())
                                         self->m_setup.pages.insert(it.key(), it.value());
                                 // Dropping items that cannot be placed may make the round shorter
                                 // than the count asked for.
                                 const QList<VocabItem> kept = vocabItemsOnPages(picked, self->m_setup.pages);
                                 if (!kept.isEmpty())
                                     self->start(kept);
                             })
                    .future();
}

void VocabRoundState::primary()
{
    if (missedItems().isEmpty())
        anotherRound();
    else
        review();
}

// Checks for the summary itself because `closed` is emitted directly; `primary()` leaves that
// check to the methods it calls.
void VocabRoundState::secondary()
{
    if (!inSummary())
        return;
    if (missedItems().isEmpty())
        emit closed();
    else
        anotherRound();
}

void VocabRoundState::adopt(QObject* owner)
{
    if (owner)
        setParent(owner);
}

} // namespace sq
