/*
 * Cleans a typed query, turns it letter by letter into a tolerant regular expression, and judges
 * and locates that pattern's matches in canonical text. compile() runs cleanQuranQuery, then
 * patternFor, which also collects the plain units a corpus can use to rule texts out early.
 * matchShapeIn and findQuranMatches run the pattern: the first grades matches through
 * shapeOfMatch, the second maps them back to the printed text. The character classes here have to
 * agree with the units QuranSearchText emits, so a new unit there needs a place in them.
 */
#include "packages/quran_search/quran_query.h"

#include "core/platform/debug_log.h"
#include "packages/quran_search/internal/search_chars.h"
#include "packages/quran_search/internal/search_patterns.h"
#include "packages/quran_search/quran_search_text.h"

#include <QtCore/QRegularExpressionMatchIterator>

#include <algorithm>
#include <array>
#include <atomic>

namespace sq {
namespace {

using namespace Qt::StringLiterals;

using namespace search_chars;

// Units the print may hold and the query may lack. It goes between letters but not before the
// first one, so a match begins on a letter of the query.
const QString kSkip = u"[\u0670\u06E5\u06E6\u06E8\u0654]*"_s;
// The space is optional, so the query بعد ما also matches بعدما. This constant is built from kSkip
// and must stay below it, since initialisation follows the order of declaration.
const QString kWordGap = kSkip + u" ?"_s + kSkip;
// U+0670 and U+0654 are in kSkip as well: a typed alif can match them, and a query without the
// alif can pass over them. The U+E0xx units are private-use code points, not letters of the
// script.
const QString kAlifClass = u"[\u0627\u0670\u0654\uE003\uE001\uE002\uE004]"_s;
const QString kHamzaClass = u"[\u0621\u0624\u0626\u0654\uE003]"_s;
const QString kSeatedHamzaClass = u"[\u0624\u0626\u0621\u0654]"_s;
const QString kWawClass = u"[\u0648\u06E5\uE001]"_s;
const QString kNoonClass = u"[\u0646\u06E8]"_s;
const QString kYehClass = u"[\u064A\u06E6\uE004]"_s;
const QString kProphetYehClass = u"[\u064A\u06E6\uE004\u0626]"_s;

// The letters of a word, one per code point (a surrogate pair stays whole).
QStringList lettersOf(const QString& word)
{
    QStringList letters;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate()) {
            letters.append(word.mid(i, 2));
            ++i;
        } else {
            letters.append(QString(word[i]));
        }
    }
    return letters;
}

// A letter as a literal: every ASCII character but a letter or digit gets a backslash (only
// ASCII is special to PCRE2 outside a class), NUL is written by its code.
QString literal(const QString& letter)
{
    QString out;
    for (const QChar c : letter) {
        const char16_t u = c.unicode();
        if (u == 0)
            out += u"\\x{0}"_s;
        else if (u < 0x80 && !c.isLetterOrNumber())
            out.append(u'\\').append(c);
        else
            out.append(c);
    }
    return out;
}

QString pieceFor(const QStringList& letters, qsizetype j)
{
    const QString& letter = letters[j];
    // A surrogate pair has no class of its own and is matched as written.
    if (letter.size() != 1)
        return literal(letter);
    switch (letter[0].unicode()) {
    case 0x0627: case 0x0623: case 0x0625: case 0x0671: case 0x0622:
        return kAlifClass;
    case 0x0621:
        return kHamzaClass;
    case 0x0624: case 0x0626: case 0x06D3:
        return kSeatedHamzaClass;
    case 0x0648:
        return kWawClass;
    case 0x064A: case 0x0649: {
        // The prophet and his forms: the narration writes the yeh after "نب" with a hamza.
        const bool prophet = j >= 2 && letters[j - 2] == u"ن"_s && letters[j - 1] == u"ب"_s;
        return prophet ? kProphetYehClass : kYehClass;
    }
    case 0x06D2: case 0x06CC:
        return kYehClass;
    case 0x0646:
        return kNoonClass;
    case 0x0647: case 0x0629:
        return u"ه"_s;
    default:
        return literal(letter);
    }
}

// The one unit a piece matches as written: a piece of one unit (classes and escapes are
// longer), or a letter written with its escape.
std::optional<char16_t> plainUnit(const QString& piece, const QString& letter)
{
    // The unit comes from the piece, not from the typed letter: ة has the piece ه, so ه is what a
    // match is required to hold.
    if (piece.size() == 1)
        return piece[0].unicode();
    if (letter.size() == 1 && piece == literal(letter))
        return letter[0].unicode();
    return std::nullopt;
}

// At most two proclitics (kaf only before a match of three letters or more), then an
// optional article.
bool procliticsOnly(QStringView prefix, bool kafAllowed)
{
    // The article is taken off first, so وال leaves only و to check. An empty rest passes, as
    // all_of is true on an empty range.
    if (prefix.endsWith(u"\u0627\u0644"))
        prefix.chop(2);
    if (prefix.size() > 2)
        return false;
    return std::all_of(prefix.begin(), prefix.end(), [kafAllowed](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x0648 || u == 0x0641 || u == 0x0628 || u == 0x0644 || (kafAllowed && u == 0x0643);
    });
}

struct CompiledPieces
{
    QString pattern;
    QList<char16_t> required; // the units every match holds: the plain one-unit letters
};

CompiledPieces patternFor(const QString& cleaned)
{
    QString out;
    QList<char16_t> required;
    const QStringList words = cleaned.split(u' ');
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0)
            out += kWordGap;
        const QString& word = words[w];
        const QStringList letters = lettersOf(word);
        // -1 equals no letter index, so a word without a doubled lam or a final double yeh has no
        // optional piece.
        qsizetype optionalLam = -1;
        const QRegularExpressionMatch doubled = search_patterns::doubledLam().match(word);
        // For والليل group 1 is و, which gives 1 + 2 = 3, the index of the second lam. The letters
        // before it are single units, so text position and letter index agree.
        if (doubled.hasMatch())
            optionalLam = doubled.capturedLength(1) + 2;
        qsizetype optionalYeh = -1;
        if (letters.size() >= 3 && word.endsWith(u"يي"_s))
            optionalYeh = letters.size() - 1;
        for (qsizetype j = 0; j < letters.size(); ++j) {
            QString piece = pieceFor(letters, j);
            if (piece.isEmpty())
                continue;
            if (j > 0)
                out += kSkip;
            // An optional letter must stay out of the required units: a text without it can still
            // match, and the corpus would skip that text.
            if (j == optionalLam)
                piece = u"(?:"_s + piece + u")?"_s;
            else if (j == optionalYeh)
                piece = u"(?:"_s + piece + u"|(?=[ \\n]|\\z))"_s;
            else if (const std::optional<char16_t> unit = plainUnit(piece, letters[j]);
                     unit && !required.contains(*unit))
                required.append(*unit);
            out += piece;
        }
    }
    return {out, required};
}

} // namespace

QString cleanQuranQuery(const QString& text)
{
    QString out;
    out.reserve(qMin(text.size(), kMaxQuranQueryLength + 1));
    bool pendingSpace = false;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (isQueryMark(u))
            continue;
        if (isQuranSearchSpace(u)) {
            // A space is only remembered here and written before the next kept character. Leading
            // and trailing spaces therefore never reach the output, and a run of them becomes one.
            pendingSpace = !out.isEmpty();
            continue;
        }
        u = westernDigitOf(u);
        if (pendingSpace) {
            out.append(u' ');
            pendingSpace = false;
        }
        out.append(QChar(u));
        // Stops only once past the limit, because the cut below looks at the unit after it to see
        // whether a surrogate pair would be split.
        if (out.size() > kMaxQuranQueryLength)
            break;
    }
    if (out.size() > kMaxQuranQueryLength) {
        qsizetype length = kMaxQuranQueryLength;
        if (out[length - 1].isHighSurrogate() && out[length].isLowSurrogate())
            --length;
        out.truncate(length);
        // The cut can fall just after a space: 255 letters, a space and another letter are cut to
        // 256 units, and the space then goes too.
        while (out.endsWith(u' '))
            out.chop(1);
    }
    return out;
}

bool isSearchableQuranQuery(const QString& text)
{
    QString bare = cleanQuranQuery(text);
    bare.remove(u' ');
    // One letter is too little, but one digit is enough; cleaning has already turned Arabic-Indic
    // digits into Western ones.
    return bare.size() >= 2 || (bare.size() == 1 && in(bare[0].unicode(), u'0', u'9'));
}

std::optional<QuranQuery> QuranQuery::compile(const QString& text)
{
    QString cleaned = cleanQuranQuery(text);
    if (cleaned.isEmpty())
        return std::nullopt;
    CompiledPieces pieces = patternFor(cleaned);
    QRegularExpression pattern = search_patterns::compiledPattern(pieces.pattern);
    if (!pattern.isValid()) {
        static std::atomic_bool logged = false;
        // exchange() returns the old value, so a single thread gets false and logs, even when
        // several fail together.
        if (!logged.exchange(true))
            debugLog(u"[QuranSearch] ", u"query pattern refused: "_s + pattern.errorString());
        return std::nullopt;
    }
    return QuranQuery(std::move(cleaned), std::move(pattern), std::move(pieces.required));
}

QuranMatchShape shapeOfMatch(QStringView canonical, qsizetype start, qsizetype end)
{
    qsizetype after = end;
    // Small units after the match still belong to its last letter, so they are passed over before
    // looking for the word's end.
    while (after < canonical.size() && isSkippable(canonical[after].unicode()))
        ++after;
    if (after < canonical.size() && canonical[after] != u' ')
        return QuranMatchShape::partial;

    // At start 0 the search is skipped, because lastIndexOf reads a position of -1 as the last
    // character. With no space before the match, -1 + 1 gives 0.
    const qsizetype wordStart = start > 0 ? canonical.lastIndexOf(u' ', start - 1) + 1 : 0;
    // The prefix's letters: at most four can be allowed (two proclitics and the article).
    std::array<char16_t, 4> prefix{};
    qsizetype prefixSize = 0;
    for (qsizetype k = wordStart; k < start; ++k) {
        if (isSkippable(canonical[k].unicode()))
            continue;
        // A fifth letter is more than two proclitics and the article can fill, so the answer is
        // known before the array would overflow.
        if (prefixSize == qsizetype(prefix.size()))
            return QuranMatchShape::partial;
        prefix[size_t(prefixSize++)] = canonical[k].unicode();
    }
    int letters = 0;
    for (qsizetype k = start; k < end; ++k)
        if (!isSkippable(canonical[k].unicode()) && canonical[k] != u' ')
            ++letters;
    // In والكتاب the match كتاب leaves the prefix وال and counts as a whole word. In كتب the match
    // تب has only two letters, so the kaf before it is refused and the match is partial.
    return procliticsOnly(QStringView(prefix.data(), prefixSize), letters >= 3) ? QuranMatchShape::wholeWord
                                                                                : QuranMatchShape::partial;
}

std::optional<QuranMatchShape> matchShapeIn(const QString& canonical, const QuranQuery& query)
{
    std::optional<QuranMatchShape> lastShape;
    QRegularExpressionMatchIterator matches = query.pattern().globalMatch(canonical);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // An empty match covers no letters and has no shape to report.
        if (match.capturedLength() <= 0)
            continue;
        lastShape = shapeOfMatch(canonical, match.capturedStart(), match.capturedEnd());
        if (*lastShape == QuranMatchShape::wholeWord)
            return lastShape;
    }
    return lastShape;
}

QList<std::pair<qsizetype, qsizetype>> findQuranMatches(const QString& printed, const QuranQuery& query)
{
    const QuranSearchText search = QuranSearchText::of(printed);
    QList<std::pair<qsizetype, qsizetype>> ranges;
    QRegularExpressionMatchIterator matches = query.pattern().globalMatch(search.text());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() >= match.capturedEnd())
            continue;
        // The pattern ran over canonical units, so the positions are translated back into offsets
        // of the printed text.
        ranges.append(search.textRange(match.capturedStart(), match.capturedEnd()));
    }
    return ranges;
}

} // namespace sq
