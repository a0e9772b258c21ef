/*
 * Arranges one ayah's printed words, with optional leading, trailing and roundel items, into rows
 * of a given size. Setting the surah or ayah goes through start(), which takes the words at once
 * if the source can give them and otherwise loads them; settle() then stores the slots and the
 * page indexes. The other properties go through setConfig() straight to build(), which picks the
 * Printed, Placeholder or Fallback mode and lays the rows from that stored state. A generation
 * counter keeps a late load from touching a newer ayah. The item lists for the view are made from
 * the last build on each call.
 */
#include "features/quran/printed/views/printed_ayah_layout.h"

#include "core/async/when_finished.h"
#include "core/platform/test_mode.h"
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QSet>

#include <algorithm>

#include <utility>

namespace sq {

namespace {

QSet<std::pair<int, int>>& unprintableAyahs()
{
    // One set shared by all layouts in the process; it stays empty unless a test adds to it.
    static QSet<std::pair<int, int>> ayahs;
    return ayahs;
}

bool markedUnprintable(int surah, int ayah)
{
    return !unprintableAyahs().isEmpty() && unprintableAyahs().contains({surah, ayah});
}

bool& inkWithheld()
{
    static bool withheld = false;
    return withheld;
}

} // namespace

PrintedAyahLayout::PrintedAyahLayout(QObject* parent)
    : QObject(parent)
{
}

void PrintedAyahLayout::setUnprintableForTesting(int surah, int ayah, bool unprintable)
{
    if (!isTestMode())
        return;
    if (unprintable)
        unprintableAyahs().insert({surah, ayah});
    else
        unprintableAyahs().remove({surah, ayah});
}

void PrintedAyahLayout::setInkWithheldForTesting(bool withheld)
{
    // Outside test mode this always stores false. Layouts already built keep their ink until their
    // next build.
    inkWithheld() = isTestMode() && withheld;
}

void PrintedAyahLayout::classBegin()
{
    m_complete = false;
}

void PrintedAyahLayout::componentComplete()
{
    m_complete = true;
    start();
}

void PrintedAyahLayout::setSurah(int surah)
{
    if (m_surah == surah)
        return;
    m_surah = surah;
    emit surahChanged();
    if (m_complete)
        start();
}

void PrintedAyahLayout::setAyah(int ayah)
{
    if (m_ayah == ayah)
        return;
    m_ayah = ayah;
    emit ayahChanged();
    if (m_complete)
        start();
}

// For properties that change only the arrangement, so the loaded words are kept. An equal value
// stops here without a signal or a build.
void PrintedAyahLayout::setConfig(auto& field, auto value)
{
    if (field == value)
        return;
    field = value;
    emit configChanged();
    if (m_complete)
        build();
}

void PrintedAyahLayout::setWordCount(int count) { setConfig(m_wordCount, count); }
void PrintedAyahLayout::setFromWord(int word) { setConfig(m_fromWord, word); }
void PrintedAyahLayout::setToWord(int word) { setConfig(m_toWord, word); }
void PrintedAyahLayout::setSize(double size) { setConfig(m_size, size); }
void PrintedAyahLayout::setAvailableWidth(double width) { setConfig(m_available, width); }
void PrintedAyahLayout::setMaxRows(int rows) { setConfig(m_maxRows, rows); }
void PrintedAyahLayout::setAlignment(int alignment) { setConfig(m_alignment, alignment); }
void PrintedAyahLayout::setLeadingWidth(double width) { setConfig(m_leading, width); }
void PrintedAyahLayout::setTrailingWidth(double width) { setConfig(m_trailing, width); }
void PrintedAyahLayout::setRoundel(bool roundel) { setConfig(m_roundel, roundel); }
void PrintedAyahLayout::setHasPlaceholder(bool has) { setConfig(m_hasPlaceholder, has); }

void PrintedAyahLayout::start()
{
    // Marks everything begun for the previous ayah as stale. If ayah 6 is set while ayah 5 loads,
    // the counter has moved on from the number captured for 5, and that handler returns without
    // touching the new state.
    const quint64 generation = ++m_generation;
    m_failed = false;
    m_indexes.clear();
    m_slots.reset();
    // Only words that arrive from a load fade in, so a fade left from the previous ayah is taken
    // back here.
    if (m_fade) {
        m_fade = false;
        emit fadeChanged();
    }
    if (m_surah > 0 && m_ayah > 0) {
        if (PrintedAyahSource::resolveNow(m_surah, m_ayah)) {
            settle();
        } else {
            // Slots may be at hand before the ink is. The build() at the end of start() can then
            // lay the rows at once with items that have no ink, and the load fills it in.
            m_slots = PrintedAyahSource::slotsNow(m_surah, m_ayah);
            whenFinished(this, PrintedAyahSource::load(m_surah, m_ayah, true),
                         [generation](PrintedAyahLayout& self, QFuture<PrintedAyahWordsPtr> done) {
                             if (self.m_generation != generation)
                                 return;
                             bool loaded = false;
                             try {
                                 // Waiting on a finished future rethrows an exception stored in
                                 // it. Catching it leaves `loaded` false, as a future without a
                                 // result does, and the layout turns to Fallback.
                                 done.waitForFinished();
                                 loaded = done.resultCount() > 0;
                             } catch (...) {
                             }
                             if (loaded) {
                                 self.m_fade = true;
                                 emit self.fadeChanged();
                                 self.settle();
                             } else {
                                 self.m_failed = true;
                             }
                             self.build();
                         });
        }
    }
    build();
}

void PrintedAyahLayout::settle()
{
    const PrintedAyahWordsPtr words = PrintedAyahSource::peek(m_surah, m_ayah);
    if (!words) {
        // Without words there is nothing to print, so the slots go too and build() chooses
        // Fallback.
        m_failed = true;
        m_slots.reset();
        return;
    }
    m_slots = PrintedAyahSource::slotsNow(m_surah, m_ayah);
    // Ready-made slots are used only when they fit the loaded words; otherwise the places are
    // taken from the ink, so that slots and words agree.
    if (!m_slots || !PrintedAyahSource::slotsFit(*m_slots, *words))
        m_slots = PrintedAyahSource::slotsFromInk(m_surah, m_ayah);
    for (const PrintedAyahWord& entry : *words) {
        // Keyed by page, because an ayah can run over a page break and each slot must find the
        // index of its own page.
        if (entry.index)
            m_indexes.insert(entry.index->words().page, entry.index);
    }
}

std::optional<PrintedAyahLayout::Item> PrintedAyahLayout::roundelItem(const PrintedWordSlot& last, double,
                                                                      double s) const
{
    Item item;
    item.kind = Item::roundel;
    item.page = last.page;
    // The width kept when the roundel's ink cannot be found: every early return below still gives
    // an item that holds its place in the row.
    item.box = QRectF(0, 0, printed::kRoundelPlaceWidth * m_size, m_size);
    const MushafWordIndexPtr index = m_indexes.value(last.page);
    const MushafInkMapPtr map = index ? index->inkMap() : nullptr;
    if (!map)
        return item;
    const int ayahPosition = map->indexOfAyah(m_surah, m_ayah);
    const std::optional<MushafInkRect> bounds = ayahPosition >= 0 ? map->roundelBounds(ayahPosition) : std::nullopt;
    if (!bounds)
        return item;
    // The roundel starts from the last word's baseline. If it is printed on another ink line, the
    // distance between the two line centres is added: a base of 100 with centres at 90 and 130
    // becomes 140.
    double base = last.base;
    if (last.index >= 0 && last.index < index->size()) {
        const int line = index->lineOf(last.index);
        const int nearest = map->lineOfCentreNearest(bounds->centreY());
        if (line >= 0 && line < map->lineCentres.size() && nearest != line && nearest < map->lineCentres.size())
            base += map->lineCentres[nearest] - map->lineCentres[line];
    }
    item.index = index;
    item.ayahPosition = ayahPosition;
    item.left = bounds->left;
    item.base = base;
    // The bounds are fractions of the page, so the width is taken to page units by the canvas and
    // then to pixels by s.
    item.box.setWidth(bounds->width() * map->canvas.width() * s);
    return item;
}

void PrintedAyahLayout::build()
{
    // Picks up an ayah that the source has come to know since start(), without waiting for this
    // layout's own load. Once indexes are stored or the ayah has failed, this is not tried again.
    if (m_indexes.isEmpty() && !m_failed && m_surah > 0 && m_ayah > 0 && PrintedAyahSource::known(m_surah, m_ayah))
        settle();

    // The results are gathered in locals and stored together at the end, so a mode other than
    // Printed leaves no items, rows or height from the build before.
    int mode = Printed;
    QList<Item> placed;
    double height = 0;
    double baselineAt = 0;
    double gapUnits = 0;
    int rows = 0;

    QList<PrintedWordSlot> kept;
    // The order of the cases matters: a failed ayah must reach Fallback even when the view has a
    // placeholder, which is meant for slots that are not there yet.
    if (m_failed || markedUnprintable(m_surah, m_ayah)) {
        mode = Fallback;
    } else if (!m_slots || m_slots->isEmpty()) {
        // A negative word count switches the next check off; otherwise a caller expecting 7 words
        // where there are 8 slots gets Fallback rather than rows that do not match its text.
        mode = m_hasPlaceholder ? Placeholder : Fallback;
    } else if (m_wordCount >= 0 && m_wordCount != m_slots->size()) {
        mode = Fallback;
    } else {
        // Bounds of 0 or less are open. From 3 to 5 keeps words 3, 4 and 5; from 6 to 5 keeps none
        // and falls back.
        const int from = m_fromWord > 0 ? m_fromWord : 1;
        for (const PrintedWordSlot& slot : *m_slots) {
            if (slot.word >= from && (m_toWord <= 0 || slot.word <= m_toWord))
                kept.append(slot);
        }
        if (kept.isEmpty())
            mode = Fallback;
    }

    if (mode == Printed) {
        const double s = printed::rowScale(m_size);
        const PrintedWordSlot& first = kept.first();
        baselineAt = printed::baselineAtFor(first.canvas.height());
        QList<double> gaps;
        for (qsizetype i = 1; i < kept.size(); ++i) {
            const PrintedWordSlot& a = kept[i - 1];
            const PrintedWordSlot& b = kept[i];
            // Only a positive gap between direct neighbours on one page is a sample; words on
            // either side of a page break have no printed gap between them.
            if (a.page == b.page && b.index == a.index + 1 && b.gapBefore && *b.gapBefore > 0)
                gaps.append(*b.gapBefore * b.canvas.width());
        }
        // A short line justified across its page spreads its words far apart: the rows keep
        // at most twice the usual gap.
        const double usualGap = 0.012 * first.canvas.width();
        // On a canvas 1000 wide the usual gap is 12, so a typical gap of 40 is cut to 24.
        gapUnits = std::min(printed::typicalGap(gaps, usualGap), 2 * usualGap);

        QList<Item> all;
        // A negative width means no such item, while 0 still adds one; the trailing item follows
        // the same rule.
        if (m_leading >= 0)
            all.append(Item{Item::leading, QRectF(0, 0, m_leading, m_size)});
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const PrintedWordSlot& slot = kept[i];
            Item item;
            item.kind = Item::word;
            // Counts within the kept words, not the ayah: with fromWord 3, slot 0 is word 3.
            item.slot = int(i);
            item.wordNumber = slot.word;
            item.page = slot.page;
            item.position = slot.index;
            item.base = slot.base;
            item.box = QRectF(0, 0, slot.width * slot.canvas.width() * s, m_size);
            const MushafWordIndexPtr index = m_indexes.value(slot.page);
            // A word without a usable index keeps its box but carries no ink, so the rows do not
            // shift when the ink arrives with the same slots.
            if (index && slot.index >= 0 && slot.index < index->size() && !inkWithheld())
                item.index = index;
            all.append(item);
        }
        if (m_roundel) {
            if (const std::optional<Item> r = roundelItem(kept.last(), baselineAt, s))
                all.append(*r);
        }
        if (m_trailing >= 0)
            all.append(Item{Item::trailing, QRectF(0, 0, m_trailing, m_size)});

        QList<double> widths;
        for (const Item& item : all)
            widths.append(item.box.width());
        // The gap is turned from page units into pixels here, as the widths already were. The
        // alignment is held to 0 to 2 before the cast, since the property accepts any integer.
        const printed::Rows laid = printed::layRows(widths, m_available, gapUnits * s, m_size,
                                                    printed::RowAlignment(qBound(0, m_alignment, 2)), m_maxRows);
        for (const printed::RowBox& box : laid.boxes) {
            // box.item is the place in `all`, whose order the widths follow; only the box is
            // replaced, so the item keeps its ink and numbers.
            Item item = all[box.item];
            item.box = QRectF(box.x, box.y, box.width, m_size);
            placed.append(item);
        }
        height = laid.height;
        rows = laid.rows;
    }

    // All fields are set before layoutChanged, so a listener reading several of them sees one
    // consistent layout.
    m_mode = mode;
    m_items = placed;
    m_height = height;
    m_baselineAt = baselineAt;
    m_gapUnits = gapUnits;
    m_rows = rows;
    emit layoutChanged();
}

QVariantList PrintedAyahLayout::items() const
{
    return itemsOf(Kinds::all);
}

QVariantList PrintedAyahLayout::wordItems() const
{
    return itemsOf(Kinds::words);
}

QList<int> PrintedAyahLayout::wordNumbers() const
{
    QList<int> numbers;
    // Includes words that have no ink, in the same order in which PrintedAyahInk counts its
    // colours.
    for (const Item& item : m_items) {
        if (item.kind == Item::word)
            numbers.append(item.wordNumber);
    }
    return numbers;
}

QVariantList PrintedAyahLayout::otherItems() const
{
    return itemsOf(Kinds::others);
}

QVariantList PrintedAyahLayout::itemsOf(Kinds shown) const
{
    // Indexed by item.kind, so the names must stay in the order of the kind values.
    static const char* const kinds[] = {"leading", "word", "roundel", "trailing"};
    QVariantList out;
    out.reserve(m_items.size());
    for (const Item& item : m_items) {
        // Skips an item when being a word and wanting words disagree: for the others, a word gives
        // true against false and is skipped, while a roundel gives false against false and stays.
        if (shown != Kinds::all && (item.kind == Item::word) != (shown == Kinds::words))
            continue;
        QVariantMap map;
        map.insert(QStringLiteral("kind"), QString::fromLatin1(kinds[item.kind]));
        map.insert(QStringLiteral("x"), item.box.x());
        map.insert(QStringLiteral("y"), item.box.y());
        map.insert(QStringLiteral("width"), item.box.width());
        map.insert(QStringLiteral("height"), item.box.height());
        map.insert(QStringLiteral("word"), item.wordNumber);
        map.insert(QStringLiteral("page"), item.page);
        map.insert(QStringLiteral("position"), item.position);
        map.insert(QStringLiteral("base"), item.base);
        map.insert(QStringLiteral("hasInk"), item.index != nullptr);
        // A missing index is passed as an empty variant rather than as a wrapped null pointer.
        map.insert(QStringLiteral("wordIndex"), item.index ? QVariant::fromValue(item.index) : QVariant());
        map.insert(QStringLiteral("ayahPosition"), item.ayahPosition);
        map.insert(QStringLiteral("left"), item.left);
        out.append(map);
    }
    return out;
}

} // namespace sq
