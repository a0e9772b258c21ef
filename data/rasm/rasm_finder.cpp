/*
 * Finds where words cited by the book of rules occur in the ayah texts, and cuts rule statements
 * into cited and plain pieces. The finder files each ayah word under a skeleton without marks and
 * alifs, the same skeleton without its prefix, and a fuller key that keeps alifs. A look-up
 * derives the same keys from the cited word, scores the candidates by edit distance plus a fixed
 * amount per route, and accepts the lowest score within a limit. Building and looking up must use
 * the same key functions, or nothing matches.
 */
#include "data/rasm/rasm_finder.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The marks a skeleton drops: what the Arabic block writes over or under the letters, the
// Quranic annotation signs, tatweel, and the extended block's marks.
bool isSkeletonMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED)
        || c == 0x0640 || (c >= 0x08F0 && c <= 0x08FF);
}

// The marks a full key drops: the same without shadda (U+0651) and the extended block.
bool isFullKeyMark(char16_t c)
{
    return (c >= 0x064B && c <= 0x0650) || (c >= 0x0652 && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED)
        || c == 0x0640;
}

// White space as the keys have always split it: the ASCII kind only.
bool isKeySpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

char16_t foldAlifOrYa(char16_t c)
{
    switch (c) {
    case u'ٱ':
    case u'أ':
    case u'إ':
    case u'آ':
        return u'ا';
    case u'ى':
    case u'ے':
    case u'ۓ':
    case u'ی':
        return u'ي';
    default:
        return c;
    }
}

// Serves the skeletons and the pattern test. The full key uses foldAlifOrYa alone, because it
// drops ؤ and ئ instead of folding them.
char16_t foldRasmLetter(char16_t c)
{
    switch (c = foldAlifOrYa(c)) {
    case u'ؤ': return u'و';
    case u'ئ': return u'ي';
    case u'ة': return u'ه';
    case u'ڢ': return u'ف';
    case u'ڧ': return u'ق';
    case u'ں': return u'ن';
    default: return c;
    }
}

// The leading conjunction (و or ف), then the preposition (ب, ل or ك), each when present.
qsizetype prefixLength(const QString& text)
{
    // Goes by letters, not grammar: وب at the start counts 2, and ولد also loses two letters
    // though they belong to the word. Matching still works because both sides are cut by the same
    // rule.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'و' || text[i] == u'ف'))
        ++i;
    if (i < text.size() && (text[i] == u'ب' || text[i] == u'ل' || text[i] == u'ك'))
        ++i;
    return i;
}

QStringList splitAtKeySpace(const QString& text)
{
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The end of the text counts as a space and is tested first, so the index is not read past
        // the end. Runs of spaces yield no empty pieces.
        const bool space = i == text.size() || isKeySpace(text[i].unicode());
        if (space && start >= 0) {
            pieces.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return pieces;
}

QString prefixOf(const QString& text)
{
    return text.left(prefixLength(text));
}

QString stripPrefix(const QString& text)
{
    return text.mid(prefixLength(text));
}

struct Best
{
    // Starts at infinity so that the first candidate weighed is taken whatever its score.
    double score = std::numeric_limits<double>::infinity();
    std::optional<RasmPlace> place;
};

} // namespace

QString foldRasmLetters(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        ch = QChar(foldRasmLetter(ch.unicode()));
    return out;
}

// The written forms ٱلْكِتَـٰبُ and الكتاب both become لكتب. A word made of alifs and marks alone
// becomes empty, which placeWord refuses.
QString rasmSkeleton(const QString& word)
{
    // One pass: marks and white space out, letters folded, every alif dropped (a folded one too).
    QString out;
    out.reserve(word.size());
    for (QChar ch : word) {
        const char16_t c = ch.unicode();
        if (isSkeletonMark(c) || isKeySpace(c))
            continue;
        const char16_t folded = foldRasmLetter(c);
        if (folded != u'ا')
            out.append(QChar(folded));
    }
    return out;
}

QString rasmBareSkeleton(const QString& word)
{
    return stripPrefix(rasmSkeleton(word));
}

// Keeps what the skeleton loses, so it can rank words that share one: ٱلْكِتَـٰبُ gives الكتب and
// الكتاب stays as it is, a distance of 1.
QString rasmFullKey(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (QChar ch : word) {
        const char16_t c = ch.unicode();
        if (isFullKeyMark(c) || isKeySpace(c) || c == u'ئ' || c == u'ؤ' || c == u'ء')
            continue;
        const char16_t folded = foldAlifOrYa(c);
        out.append(QChar(folded == u'ة' ? u'ه' : folded));
    }
    return out;
}

// Recognises model words such as مفاعيل, where ف, ع and ل stand in order with only certain added
// letters around them. They name a word shape, so placeWord gives them no place. A word carrying
// any mark is not treated as a pattern.
bool isRasmPattern(const QString& word)
{
    static const QRegularExpression templ(u"^[اتيمنسو]*ف[اتيمنسو]*ع[اتيمنسو]*ل[اتيمنسوى]*$"_s);
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return isSkeletonMark(c.unicode()); }))
        return false;
    return templ.match(foldRasmLetters(word)).hasMatch();
}

// Counts the insertions, deletions and substitutions that turn one text into the other, keeping a
// single row of the usual table. An empty text is as far away as the other is long.
int rasmDistance(const QString& a, const QString& b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Saved before the cell is overwritten, because the next column needs the old value as
            // its diagonal.
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

QList<RasmStatementPiece> splitRasmStatement(const QString& statement)
{
    static const QRegularExpression brackets(u"﴿([^﴾]*)﴾"_s);
    static const QRegularExpression comma(u"\\s*[،,]\\s*"_s);
    QList<RasmStatementPiece> pieces;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : brackets.globalMatch(statement)) {
        if (match.capturedStart() > at)
            pieces.append({false, statement.mid(at, match.capturedStart() - at)});
        // A comma inside the brackets separates citations: ﴿a، b﴾ becomes cited a, a plain comma,
        // cited b.
        const QStringList parts = match.captured(1).split(comma);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                pieces.append({false, u"، "_s});
            pieces.append({true, parts[i].trimmed()});
        }
        at = match.capturedEnd();
    }
    if (at < statement.size())
        pieces.append({false, statement.mid(at)});
    // Blank pieces must go before the next step, which looks at direct neighbours to decide
    // whether a plain piece stands before a citation.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const RasmStatementPiece& piece) { return piece.text.trimmed().isEmpty(); }),
                 pieces.end());
    return dropJoiningWaw(pieces);
}

QList<RasmStatementPiece> dropJoiningWaw(const QList<RasmStatementPiece>& pieces)
{
    // The و must follow the start, a space or a comma, so a word that merely ends in و is left
    // alone.
    static const QRegularExpression joiningWaw(u"(^|[\\s،,])و\\s*$"_s);
    QList<RasmStatementPiece> out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const RasmStatementPiece& piece = pieces[i];
        const bool beforeQuran = i + 1 < pieces.size() && pieces[i + 1].quran;
        if (piece.quran || !beforeQuran) {
            out.append(piece);
            continue;
        }
        QString text = piece.text;
        const QRegularExpressionMatch match = joiningWaw.match(text);
        // Puts back the separator captured before the و, so the preceding text keeps its space or
        // comma.
        if (match.hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(), match.captured(1));
        if (!text.trimmed().isEmpty())
            out.append({false, text});
        else if (!out.isEmpty() && out.last().quran)
            out.append({false, u"، "_s});
    }
    return out;
}

QStringList rasmBookWords(const RasmRule& rule)
{
    QStringList words;
    for (const RasmStatementPiece& piece : splitRasmStatement(rule.statement)) {
        if (piece.quran)
            words << piece.text;
    }
    return words + rule.examples + rule.exceptions;
}

RasmWordFinder RasmWordFinder::build(const QList<RasmAyahWords>& ayahs)
{
    RasmWordFinder finder;
    // Keeps at most kMaxSpellings differing full keys under one key, each with the first place it
    // was seen. The order of the ayahs passed in therefore decides which occurrence is found.
    auto keep = [](QHash<QString, QList<RasmFinderWord>>& map, const QString& key, const RasmFinderWord& word) {
        QList<RasmFinderWord>& list = map[key];
        if (list.size() >= kMaxSpellings)
            return;
        for (const RasmFinderWord& kept : list) {
            if (kept.full == word.full)
                return;
        }
        list.append(word);
    };
    for (const RasmAyahWords& ayah : ayahs) {
        for (qsizetype j = 0; j < ayah.words.size(); ++j) {
            const RasmFinderWord word{ayah.surah, ayah.ayah, int(j + 1), rasmFullKey(ayah.words[j])};
            const QString skeleton = rasmSkeleton(ayah.words[j]);
            keep(finder.m_bySkeleton, skeleton, word);
            keep(finder.m_byBareSkeleton, stripPrefix(skeleton), word);
            if (!finder.m_byFullKey.contains(word.full))
                finder.m_byFullKey.insert(word.full, word);
        }
    }
    return finder;
}

// Tries the known places, then the exact full key, then the two skeleton tables. On equal scores
// the earlier candidate stays, so this order matters.
std::optional<RasmPlace> RasmWordFinder::placeWord(const QString& word, const QList<RasmKnownPlace>& near) const
{
    const QString skeleton = rasmSkeleton(word);
    if (skeleton.isEmpty() || isRasmPattern(word))
        return std::nullopt;
    const QString bareSkeleton = stripPrefix(skeleton);
    const QString key = rasmFullKey(word);
    const QString keyPrefix = prefixOf(key);
    const QString bareKey = key.mid(keyPrefix.size());
    Best best;

    auto weigh = [&](int surah, int ayah, int number, const QString& full, double amount, bool bare) {
        const int distance = bare ? rasmDistance(bareKey, stripPrefix(full)) : rasmDistance(key, full);
        QString extra;
        // Finds what the candidate's prefix has beyond the cited word's own: وب against ب leaves
        // و. That single و is free of penalty and reported with the place; any other remainder
        // adds 3.
        if (bare) {
            extra = prefixOf(full);
            if (extra.endsWith(keyPrefix))
                extra.chop(keyPrefix.size());
        }
        const bool dropWaw = bare && extra == u"و"_s;
        double score = distance + amount;
        if (bare && !extra.isEmpty() && !dropWaw)
            score += 3;
        if (score < best.score) {
            best.score = score;
            best.place = RasmPlace{surah, ayah, number, dropWaw};
        }
    };

    for (const RasmKnownPlace& known : near) {
        const QString knownSkeleton = rasmSkeleton(known.text);
        // The amount of -0.5 lets a known place win a tie in distance, yet at distance 1 it scores
        // 0.5 and loses to an exact spelling elsewhere, which scores 0.
        if (knownSkeleton == skeleton)
            weigh(known.surah, known.ayah, known.word, rasmFullKey(known.text), -0.5, false);
        else if (stripPrefix(knownSkeleton) == bareSkeleton)
            weigh(known.surah, known.ayah, known.word, rasmFullKey(known.text), 0.5, true);
    }
    // This table has no cap, so it can reach a spelling that the skeleton lists had no room for.
    if (const auto hit = m_byFullKey.constFind(key); hit != m_byFullKey.constEnd())
        weigh(hit->surah, hit->ayah, hit->word, hit->full, 0, false);
    for (const RasmFinderWord& candidate : m_bySkeleton.value(skeleton))
        weigh(candidate.surah, candidate.ayah, candidate.word, candidate.full, 0, false);
    for (const RasmFinderWord& candidate : m_byBareSkeleton.value(bareSkeleton))
        weigh(candidate.surah, candidate.ayah, candidate.word, candidate.full, 1.0, true);

    if (!best.place)
        return std::nullopt;
    // Longer words may differ more: a key of 4 letters allows 1.5, one of 9 allows 3. A prefix
    // match from the tables starts at 1, so with one differing letter it needs at least 6.
    const double limit = std::max(key.size() / 3.0, 1.5);
    if (best.score > limit)
        return std::nullopt;
    return best.place;
}

// All or nothing: one word without a place discards the rest. Words are placed independently, so
// the results follow the text's order but need not be neighbours or share an ayah.
std::optional<QList<RasmPlace>> RasmWordFinder::place(const QString& text, const QList<RasmKnownPlace>& near) const
{
    const QStringList words = splitAtKeySpace(text);
    if (words.isEmpty())
        return std::nullopt;
    QList<RasmPlace> places;
    for (const QString& word : words) {
        const std::optional<RasmPlace> placed = placeWord(word, near);
        if (!placed)
            return std::nullopt;
        places << *placed;
    }
    return places;
}

} // namespace sq
