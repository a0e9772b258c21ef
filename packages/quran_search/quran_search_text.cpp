/*
 * Rewrites a printed text into the canonical units that query patterns are matched against, and
 * keeps for each unit the stretch of print it came from. CanonicalWalk first groups each base
 * character with its marks, then run() goes through these clusters once, choosing units from the
 * marks, the neighbouring clusters and the unit last emitted. of() keeps the offsets so that
 * textRange can turn a match back into a range of the print; canonicalOf returns the units alone.
 * Both cut a trailing ayah number off before the walk.
 */
#include "packages/quran_search/quran_search_text.h"

#include "packages/quran_search/internal/search_chars.h"
#include "packages/quran_search/internal/search_patterns.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVarLengthArray>

namespace sq {
namespace {

using namespace Qt::StringLiterals;

using namespace search_chars;

enum class Vowel { None, I, U, A };

struct Cluster
{
    char16_t base;
    qint32 start;
    qint32 end; // past the last mark; the marks are the code units (start, end)
};

constexpr char16_t kNone = 0; // the base of a cluster that does not exist

// One pass over the clusters of a text, emitting the canonical units.
class CanonicalWalk
{
public:
    explicit CanonicalWalk(QStringView text) : m_text(text)
    {
        const qsizetype size = text.size();
        qsizetype p = 0;
        while (p < size) {
            // The unit at the start of a cluster is taken whatever it is, so a mark that opens the
            // text becomes a base; run() drops it.
            const qsizetype start = p++;
            while (p < size && isMark(text[p].unicode()))
                ++p;
            m_clusters.append({text[start].unicode(), qint32(start), qint32(p)});
        }
        m_codes.reserve(size);
        m_starts.reserve(size);
        m_ends.reserve(size);
    }

    void run();

    // The three lists run in parallel, one entry per unit. A cluster that gives two units puts its
    // range in twice, so a match on either one covers the whole cluster.
    QString m_codes;
    QList<qint32> m_starts;
    QList<qint32> m_ends;

private:
    qsizetype count() const { return m_clusters.size(); }
    // Indices outside the text give kNone, so callers can ask for neighbours at either end without
    // a check. has(), hasMarks() and hasVowel() make no such check and need an existing cluster.
    char16_t base(qsizetype i) const { return i >= 0 && i < count() ? m_clusters[i].base : kNone; }
    bool has(qsizetype i, char16_t mark) const
    {
        const Cluster& c = m_clusters[i];
        for (qint32 p = c.start + 1; p < c.end; ++p)
            if (m_text[p].unicode() == mark)
                return true;
        return false;
    }
    bool hasMarks(qsizetype i) const { return m_clusters[i].end > m_clusters[i].start + 1; }
    bool hasVowel(qsizetype i) const
    {
        const Cluster& c = m_clusters[i];
        for (qint32 p = c.start + 1; p < c.end; ++p)
            if (isVowelMark(m_text[p].unicode()))
                return true;
        return false;
    }
    Vowel vowelOf(qsizetype i) const;

    std::pair<qsizetype, qsizetype> wordBounds(qsizetype i) const;
    bool wordFinal(qsizetype i) const;
    char16_t hamzaUnit(qsizetype i) const;
    bool isIsqat(qsizetype i) const;
    bool defectiveOk(qsizetype i) const;
    QString bases(qsizetype from, qsizetype to) const;

    void put(char16_t unit, qsizetype i)
    {
        m_codes.append(QChar(unit));
        m_starts.append(m_clusters[i].start);
        m_ends.append(m_clusters[i].end);
        // Cleared for each new unit, so the yeh case in run() has to set the flag after its put().
        m_lastBareYeh = false;
    }
    char16_t last() const { return m_codes.isEmpty() ? kNone : m_codes.back().unicode(); }
    // Needs at least one unit. It changes the unit only and leaves its offsets as they were.
    void setLast(char16_t unit) { m_codes.back() = QChar(unit); }

    QStringView m_text;
    QVarLengthArray<Cluster, 256> m_clusters;
    bool m_lastBareYeh = false; // the last unit is a yeh made from a cluster without marks
};

Vowel CanonicalWalk::vowelOf(qsizetype i) const
{
    if (i < 0 || i >= count())
        return Vowel::None;
    if (has(i, 0x0650) || has(i, 0x064D) || has(i, 0x0656) || has(i, 0x0655))
        return Vowel::I;
    if (has(i, 0x064F) || has(i, 0x064C) || has(i, 0x065E))
        return Vowel::U;
    if (has(i, 0x064E) || has(i, 0x064B) || has(i, 0x0657))
        return Vowel::A;
    return Vowel::None;
}

// Both ends are inclusive cluster indices. Only spaces bound a word here, while wordFinal also
// lets an ignorable sign end one.
std::pair<qsizetype, qsizetype> CanonicalWalk::wordBounds(qsizetype i) const
{
    qsizetype first = i;
    while (first > 0 && !isQuranSearchSpace(m_clusters[first - 1].base))
        --first;
    qsizetype last = i;
    while (last + 1 < count() && !isQuranSearchSpace(m_clusters[last + 1].base))
        ++last;
    return {first, last};
}

bool CanonicalWalk::wordFinal(qsizetype i) const
{
    if (i + 1 >= count())
        return true;
    const char16_t next = m_clusters[i + 1].base;
    return isQuranSearchSpace(next) || isIgnorable(next);
}

QString CanonicalWalk::bases(qsizetype from, qsizetype to) const
{
    QString out;
    out.reserve(to - from);
    for (qsizetype k = from; k < to; ++k)
        out.append(QChar(m_clusters[k].base));
    return out;
}

// Chooses the unit for a hamza without a seat letter from the vowels around it: the alif-seat unit
// or plain U+0621. After a yeh, an alif or a vowelless waw it is U+0621 whatever the vowels are.
char16_t CanonicalWalk::hamzaUnit(qsizetype i) const
{
    const Vowel cur = vowelOf(i);
    qsizetype previous = i - 1;
    // A tatweel only stretches the line, so the letter before it is the real neighbour.
    if (previous >= 0 && m_clusters[previous].base == 0x0640 && i >= 2)
        previous = i - 2;
    const char16_t before = base(previous);
    const Vowel prev = vowelOf(previous);
    if (before == 0x064A || before == 0x0649 || before == 0x06D2)
        return 0x0621;
    if (before == 0x0627 || before == 0x0622)
        return 0x0621;
    if (before == 0x0648 && prev == Vowel::None)
        return 0x0621;
    // At the end of a word only the vowel before the hamza counts; its own is not looked at.
    if (wordFinal(i))
        return prev == Vowel::A ? kAlifSeatHamzaUnit : char16_t(0x0621);
    if (cur == Vowel::I || prev == Vowel::I || cur == Vowel::U || prev == Vowel::U)
        return 0x0621;
    if (cur == Vowel::A || prev == Vowel::A)
        return kAlifSeatHamzaUnit;
    return 0x0621;
}

// True for a few listed words ending in alif when the next word begins with a hamza; run() then
// adds a hamza unit after the alif.
bool CanonicalWalk::isIsqat(qsizetype i) const
{
    static const QStringList words = {u"جا"_s, u"شا"_s, u"السما"_s, u"السفها"_s, u"تلقا"_s};
    const auto [first, last] = wordBounds(i);
    QString word = bases(first, last + 1);
    // One leading waw or fa is removed, but only if a listed word remains: وجا becomes جا.
    if ((word.startsWith(u'\u0648') || word.startsWith(u'\u0641')) && words.contains(word.mid(1)))
        word.remove(0, 1);
    if (!words.contains(word))
        return false;
    // Cluster last + 1 is the space and last + 2 the next word's first base. After the final word
    // base() gives kNone and the answer is false.
    const char16_t next = base(last + 2);
    return next == 0x0621 || next == 0x0623 || next == 0x0625;
}

// Tells whether a dagger alif is one that ordinary spelling leaves out, so that run() emits it as
// U+0670, which patterns may skip, and not as a full alif.
bool CanonicalWalk::defectiveOk(qsizetype i) const
{
    const auto [first, last] = wordBounds(i);
    const char16_t b = m_clusters[i].base;
    if (b == 0x0647 || b == 0x064A) {
        QString before = bases(first, i);
        before.replace(u'\u0623', u'\u0627');
        // In هذا nothing stands before the ha, and in وهذا only a waw; both match, because the
        // pattern accepts zero to two letters.
        if (search_patterns::leadingHaYa().match(before).hasMatch())
            return true;
    }
    QString word;
    word.reserve(last + 1 - first);
    for (qsizetype k = first; k <= last; ++k) {
        const char16_t u = m_clusters[k].base;
        // The word is folded to the spelling used in the stems pattern: hamza seats become U+0621,
        // as in its اولءك. Changing either side alone would stop the stems from matching.
        switch (u) {
        case 0x0671: case 0x0623: case 0x0625: case 0x0622:
            word.append(u'\u0627');
            break;
        case 0x0624: case 0x0626:
            word.append(u'\u0621');
            break;
        case 0x06E5: case 0x06E6: case 0x0640:
            break;
        default:
            word.append(QChar(u));
        }
    }
    return search_patterns::defectiveStems().match(word).hasMatch();
}

void CanonicalWalk::run()
{
    for (qsizetype i = 0; i < count(); ++i) {
        const Cluster& c = m_clusters[i];
        const char16_t b = c.base;
        const char16_t f = base(i + 1);
        const bool vowel = hasVowel(i);
        const bool hamzaMark = has(i, 0x0654) || has(i, 0x0655);
        const bool dagger = has(i, 0x0670);
        const bool noMarks = !hasMarks(i);

        // 1-3: whitespace, signs and stray marks, digits.
        if (isQuranSearchSpace(b)) {
            // Writes a space only after a unit that is not a space, so runs collapse and the text
            // cannot begin with one.
            if (!m_codes.isEmpty() && last() != u' ')
                put(u' ', i);
            continue;
        }
        if (isIgnorable(b) || isMark(b))
            continue;
        if (isArabicDigit(b)) {
            put(westernDigitOf(b), i);
            continue;
        }

        bool daggerStep = true;
        if (b == 0x0640) {
            if (hamzaMark) {
                // A hamza on a tatweel after an unmarked yeh belongs to that yeh: the unit becomes
                // U+0626 and its range grows to cover the tatweel, and no new unit is added.
                if (last() == 0x064A && m_lastBareYeh) {
                    setLast(0x0626);
                    m_ends.back() = c.end;
                    m_lastBareYeh = false;
                } else if (f == 0x0627) {
                    // U+0654 is the lenient hamza: patterns can match it with a typed alif or
                    // hamza, or skip it.
                    put(0x0654, i);
                } else if (i > 0 && (base(i - 1) == 0x0640 || base(i - 1) == 0x064A || base(i - 1) == 0x06D2) &&
                           has(i - 1, 0x0653)) {
                    put(0x0654, i);
                } else {
                    put(hamzaUnit(i), i);
                }
            } else if (!m_codes.isEmpty() && last() != u' ') {
                // A plain tatweel gives no unit, but the unit before it stretches over it so that
                // a range in the print has no gap. A dagger alif it carries is still handled
                // below.
                m_ends.back() = c.end;
            }
        } else if (b == 0x0627) {
            if (hamzaMark) {
                put(0x0627, i);
            } else if (has(i, 0x0653) && has(i, 0x06DF)) {
                put(0x0627, i);
                put(0x0654, i);
            } else if ((has(i, 0x0652) || has(i, 0x06DF)) && !vowel) {
                // A silent alif becomes U+0670, so a query matches whether or not it writes the
                // alif.
                put(0x0670, i);
            } else if (noMarks && wordFinal(i) &&
                       (last() == 0x0654 || last() == 0x0621 || last() == kAlifSeatHamzaUnit)) {
                // last() reads the unit just emitted, not the print, so this also works when the
                // hamza came from a tatweel or a seatless letter.
                put(kFinalAlifUnit, i);
            } else {
                put(0x0627, i);
                if (noMarks && wordFinal(i) && isIsqat(i))
                    put(0x0654, i);
            }
        } else if (b == 0x0622 && has(i, 0x06DF)) {
            put(0x0627, i);
            put(0x0654, i);
        } else {
            switch (b) {
            case 0x0621: {
                const char16_t before = base(i - 1);
                const char16_t twoBack = base(i - 2);
                const bool afterInitialAlif =
                    i >= 1 && before == 0x0627 &&
                    (i == 1 || isQuranSearchSpace(twoBack) || twoBack == 0x0641 || twoBack == 0x0648 ||
                     (f == 0x0644 && (twoBack == 0x0648 || twoBack == 0x0641 || twoBack == 0x0628 ||
                                      twoBack == 0x0644 || twoBack == 0x0643)));
                // Before an alif, with a dagger alif, or after an alif that opens the word, the
                // hamza becomes the skippable unit: ءامن starts with U+0654 and U+0627, and the
                // query امن finds it from the alif on.
                put(f == 0x0627 || f == 0x0622 || dagger || afterInitialAlif ? char16_t(0x0654) : hamzaUnit(i), i);
                break;
            }
            case 0x0623: case 0x0625: case 0x0622: case 0x0671:
                put(0x0627, i);
                if (dagger)
                    put(0x0670, i);
                // The dagger has its unit already; without this the dagger step would add a second
                // one.
                daggerStep = false;
                break;
            case 0x0624:
                put(0x0624, i);
                break;
            case 0x0626: case 0x06D3:
                put(0x0626, i);
                break;
            case 0x0629:
                // pieceFor turns a typed ta marbuta into the same ha, so the two spellings meet.
                put(0x0647, i);
                break;
            case 0x0648:
                if (hamzaMark) {
                    put(0x0624, i);
                } else if (dagger && !vowel) {
                    // One unit stands for the waw and its dagger together, as in الصلوٰة, which
                    // gives six units; the dagger step is turned off so that no extra alif
                    // follows.
                    put(kWawForAlifUnit, i);
                    daggerStep = false;
                } else {
                    put(0x0648, i);
                }
                break;
            case 0x0649: case 0x064A: case 0x06CC: case 0x06D2:
                if (b != 0x06CC && hamzaMark && has(i, 0x0652) && f == 0x0627) {
                    put(0x064A, i);
                    put(0x0654, i);
                } else {
                    put(hamzaMark ? char16_t(0x0626) : char16_t(0x064A), i);
                    // A tatweel carrying a hamza right after this yeh reads the flag and turns the
                    // yeh into U+0626.
                    m_lastBareYeh = !hamzaMark && noMarks;
                }
                break;
            default:
                put(b, i);
            }
        }

        // 8: the dagger alif.
        if (daggerStep && dagger) {
            if (b == 0x0649) {
                // Inside a word the alif maqsura and its dagger become one special unit in place
                // of the yeh; at the end of a word the yeh stays.
                if (last() == 0x064A && !wordFinal(i))
                    setLast(kMedialMaqsuraUnit);
            } else {
                // كتٰب gets a full alif and is found by كتاب. رحمٰن gets U+0670, which رحمن skips
                // and رحمان matches with its alif.
                put(b == 0x0621 || defectiveOk(i) ? char16_t(0x0670) : char16_t(0x0627), i);
            }
        }
        // 9: small letters.
        if (has(i, 0x06E7))
            put(0x06E6, i);
        if (has(i, 0x06E8))
            put(0x06E8, i);
    }
    // The three lists are shortened together, or the offsets would no longer line up with the
    // units.
    while (!m_codes.isEmpty() && m_codes.back() == u' ') {
        m_codes.chop(1);
        m_starts.removeLast();
        m_ends.removeLast();
    }
}

} // namespace

bool isQuranSearchSpace(char16_t u)
{
    return search_chars::isSpace(u);
}

// Steps back over spaces and digits of either kind: "قل ١٢" gives 2, so the space goes as well.
// Without a number or a trailing space the result is the text's size, and a text of digits alone
// gives 0.
qsizetype quranTrailingAyahNumberStart(const QString& text)
{
    qsizetype start = text.size();
    while (start > 0) {
        const char16_t u = text[start - 1].unicode();
        if (!isQuranSearchSpace(u) && !isArabicDigit(u) && !in(u, u'0', u'9'))
            break;
        --start;
    }
    return start;
}

QuranSearchText::QuranSearchText(QString source, QString text, QList<qint32> starts, std::optional<QList<qint32>> ends)
    : m_source(std::move(source)), m_text(std::move(text)), m_starts(std::move(starts)), m_ends(std::move(ends))
{
}

QuranSearchText QuranSearchText::of(const QString& text)
{
    // Only the end is cut off, so offsets found in the shortened view also hold in the full text
    // kept as the source.
    CanonicalWalk walk(QStringView(text).first(quranTrailingAyahNumberStart(text)));
    walk.run();
    return QuranSearchText(text, std::move(walk.m_codes), std::move(walk.m_starts), std::move(walk.m_ends));
}

QString QuranSearchText::canonicalOf(const QString& text)
{
    CanonicalWalk walk(QStringView(text).first(quranTrailingAyahNumberStart(text)));
    walk.run();
    // A member of a local object is not moved implicitly on return, so the move is spelled out.
    return std::move(walk.m_codes);
}

std::pair<qsizetype, qsizetype> QuranSearchText::textRange(qsizetype start, qsizetype end) const
{
    if (!m_ends)
        throw QuranSearchError(u"QuranSearchText built without offsets"_s);
    if (start < 0 || start >= end || end > m_starts.size() || end > m_ends->size())
        throw QuranSearchError(u"QuranSearchText range outside its units"_s);
    // The end is exclusive, so the last unit matched is end - 1; the check above has ruled out an
    // empty range.
    qsizetype to = (*m_ends)[end - 1];
    while (to < m_source.size()) {
        const char16_t u = m_source[to].unicode();
        // Marks, tatweels and small signs after the last letter gave no unit of their own or
        // belong to it in print, so the range takes them in.
        if (!isMark(u) && u != 0x0640 && !in(u, 0x06DF, 0x06E8))
            break;
        ++to;
    }
    return {m_starts[start], to};
}

} // namespace sq
