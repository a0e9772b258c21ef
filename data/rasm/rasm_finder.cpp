#include "data/rasm/rasm_finder.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression& marks()
{
    static const QRegularExpression pattern(
        u"[\\x{0610}-\\x{061A}\\x{064B}-\\x{065F}\\x{0670}\\x{06D6}-\\x{06ED}\\x{0640}\\x{08F0}-\\x{08FF}]"_s);
    return pattern;
}

const QRegularExpression& fullKeyMarks()
{
    static const QRegularExpression pattern(u"[\\x{064B}-\\x{0650}\\x{0652}-\\x{065F}\\x{0670}\\x{06D6}-\\x{06ED}\\x{0640}]"_s);
    return pattern;
}

const QRegularExpression& prefixPattern()
{
    static const QRegularExpression pattern(u"^(و|ف)?(ب|ل|ك)?"_s);
    return pattern;
}

const QRegularExpression& whitespace()
{
    static const QRegularExpression pattern(u"\\s+"_s);
    return pattern;
}

QString prefixOf(const QString& text)
{
    return prefixPattern().match(text).captured(0);
}

QString stripPrefix(const QString& text)
{
    return text.mid(prefixOf(text).size());
}

QString foldAlifs(QString text)
{
    for (QChar c : {u'ٱ', u'أ', u'إ', u'آ'})
        text.replace(c, u'ا');
    return text;
}

QString foldYas(QString text)
{
    for (QChar c : {u'ى', u'ے', u'ۓ', u'ی'})
        text.replace(c, u'ي');
    return text;
}

struct Best
{
    double score = std::numeric_limits<double>::infinity();
    std::optional<RasmPlace> place;
};

} // namespace

QString foldRasmLetters(const QString& text)
{
    QString out = foldYas(foldAlifs(text));
    out.replace(u'ؤ', u'و');
    out.replace(u'ئ', u'ي');
    out.replace(u'ة', u'ه');
    out.replace(u'ڢ', u'ف');
    out.replace(u'ڧ', u'ق');
    out.replace(u'ں', u'ن');
    return out;
}

QString rasmSkeleton(const QString& word)
{
    QString out = word;
    out.remove(marks());
    out = foldRasmLetters(out);
    out.remove(whitespace());
    out.remove(u'ا');
    return out;
}

QString rasmBareSkeleton(const QString& word)
{
    return stripPrefix(rasmSkeleton(word));
}

QString rasmFullKey(const QString& word)
{
    QString out = word;
    out.remove(fullKeyMarks());
    out = foldYas(foldAlifs(out));
    for (QChar c : {u'ئ', u'ؤ', u'ء'})
        out.remove(c);
    out.replace(u'ة', u'ه');
    out.remove(whitespace());
    return out;
}

bool isRasmPattern(const QString& word)
{
    static const QRegularExpression templ(u"^[اتيمنسو]*ف[اتيمنسو]*ع[اتيمنسو]*ل[اتيمنسوى]*$"_s);
    if (marks().match(word).hasMatch())
        return false;
    return templ.match(foldRasmLetters(word)).hasMatch();
}

int rasmDistance(const QString& a, const QString& b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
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
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const RasmStatementPiece& piece) { return piece.text.trimmed().isEmpty(); }),
                 pieces.end());
    return dropJoiningWaw(pieces);
}

QList<RasmStatementPiece> dropJoiningWaw(const QList<RasmStatementPiece>& pieces)
{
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
        if (knownSkeleton == skeleton)
            weigh(known.surah, known.ayah, known.word, rasmFullKey(known.text), -0.5, false);
        else if (stripPrefix(knownSkeleton) == bareSkeleton)
            weigh(known.surah, known.ayah, known.word, rasmFullKey(known.text), 0.5, true);
    }
    if (const auto hit = m_byFullKey.constFind(key); hit != m_byFullKey.constEnd())
        weigh(hit->surah, hit->ayah, hit->word, hit->full, 0, false);
    for (const RasmFinderWord& candidate : m_bySkeleton.value(skeleton))
        weigh(candidate.surah, candidate.ayah, candidate.word, candidate.full, 0, false);
    for (const RasmFinderWord& candidate : m_byBareSkeleton.value(bareSkeleton))
        weigh(candidate.surah, candidate.ayah, candidate.word, candidate.full, 1.0, true);

    if (!best.place)
        return std::nullopt;
    const double limit = std::max(key.size() / 3.0, 1.5);
    if (best.score > limit)
        return std::nullopt;
    return best.place;
}

std::optional<QList<RasmPlace>> RasmWordFinder::place(const QString& text, const QList<RasmKnownPlace>& near) const
{
    const QStringList words = text.split(whitespace(), Qt::SkipEmptyParts);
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
