#include "data/tafsir/tafsir_passage.h"

#include "data/tafsir/internal/tafsir_text.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>

namespace sq {

namespace {

using namespace tafsir_passage_internal;

// Where the commentary on ayahs from..to begins.
struct Start
{
    int from = 0;
    qsizetype offset = 0;
    int to = 0;
};

QRegularExpression compiled(const QString& pattern)
{
    QRegularExpression re(pattern);
    re.optimize();
    return re;
}

// "{5}", "{6-7}", "{ ٦ ـ ٧ }": a number or a range (tatweel, hyphen or en dash) in braces.
const QRegularExpression& markerPattern()
{
    static const QRegularExpression re = compiled(
        QStringLiteral("\\{%1*([0-9٠-٩]+)(?:%1*[ـ\\-–]%1*([0-9٠-٩]+))?%1*\\}").arg(tafsir_text::kSpaceClass));
    return re;
}

// 1 to 200 characters between two ornate parentheses, either kind at either end.
const QRegularExpression& quotePattern()
{
    static const QRegularExpression re = compiled(QStringLiteral("[﴾﴿]([^﴾﴿]{1,200})[﴾﴿]"));
    return re;
}

// قوله (each of its first four letters with its optional vowel), then at most 24 characters
// that are neither a line break nor an ornate parenthesis, up to the very end.
const QRegularExpression& leadInPattern()
{
    static const QRegularExpression re = compiled(QStringLiteral("قَ?وْ?لُ?هُ?([^\\n﴾﴿]{0,24})\\z"));
    return re;
}

QList<Start> markerStarts(QStringView text)
{
    QList<Start> starts;
    auto it = markerPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int from = digits(m.capturedView(1));
        const int to = m.hasCaptured(2) ? digits(m.capturedView(2)) : from;
        starts.append(Start{from, m.capturedStart(0), to});
    }
    return starts;
}

struct Quote
{
    qsizetype offset = 0;
    QStringList words;
};

// The pattern engine counts characters by code point and the limits are meant in UTF-16 units;
// a match whose counted part is longer in units is no match at that place, so the search goes
// on from the next one.
QList<Quote> quotes(QStringView text)
{
    QList<Quote> found;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QRegularExpressionMatch m = quotePattern().match(text, pos);
        if (!m.hasMatch())
            break;
        if (m.capturedLength(1) > 200) {
            pos = m.capturedStart(0) + 1;
            continue;
        }
        found.append(Quote{m.capturedStart(0), words(m.captured(1))});
        pos = m.capturedEnd(0);
    }
    return found;
}

// The first lead-in of the text before a quote, as an offset; -1 when there is none. A lead-in
// ends where the text does and is at most 8 + 24 code points long, so only the text's last 56
// units can hold one: searching them alone finds the same first match without reading the
// whole passage again for every quote (a pair is never cut at the window's start).
qsizetype leadIn(QStringView before)
{
    constexpr qsizetype kReach = 8 + 2 * 24;
    qsizetype from = std::max<qsizetype>(0, before.size() - kReach);
    if (from > 0 && before[from].isLowSurrogate() && before[from - 1].isHighSurrogate())
        --from;
    const QStringView tail = before.sliced(from);
    qsizetype pos = 0;
    while (pos < tail.size()) {
        const QRegularExpressionMatch m = leadInPattern().match(tail, pos);
        if (!m.hasMatch())
            return -1;
        if (m.capturedLength(1) <= 24)
            return from + m.capturedStart(0);
        pos = m.capturedStart(0) + 1;
    }
    return -1;
}

QList<Start> quoteStarts(QStringView text, int first, int last, const QHash<int, QString>& ayahTexts)
{
    QList<Start> starts;
    const QList<Quote> found = quotes(text);
    if (found.isEmpty())
        return starts;
    // Only the ayahs with a text can be opened; walking them rather than first..last keeps a
    // block of absurd numbers from turning into a long loop.
    QList<int> ayahs;
    for (auto it = ayahTexts.cbegin(); it != ayahTexts.cend(); ++it) {
        if (it.key() >= first && it.key() <= last)
            ayahs.append(it.key());
    }
    std::sort(ayahs.begin(), ayahs.end());
    qsizetype cursor = 0;
    for (int k : ayahs) {
        const QStringList ayahWords = words(ayahTexts.value(k));
        if (ayahWords.isEmpty())
            continue;
        for (const Quote& quote : found) {
            if (quote.offset < cursor || !opens(quote.words, ayahWords))
                continue;
            const qsizetype lead = leadIn(text.first(quote.offset));
            starts.append(Start{k, lead >= 0 ? lead : quote.offset, k});
            cursor = quote.offset + 1;
            break;
        }
    }
    return starts;
}

QString withoutAlifs(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (QChar c : word) {
        if (c.unicode() != 0x0621 && c.unicode() != 0x0627)
            out.append(c);
    }
    return out;
}

} // namespace

namespace tafsir_passage_internal {

QStringList words(const QString& text)
{
    QStringList out;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) {
            out.append(word);
            word.clear();
        }
    };
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        switch (c) {
        case 0x0622: case 0x0623: case 0x0625: case 0x0671: c = 0x0627; break;
        case 0x0624: case 0x06E5: c = 0x0648; break;
        case 0x0626: case 0x0649: case 0x06E6: case 0x06E7: c = 0x064A; break;
        case 0x0629: c = 0x0647; break;
        default: break;
        }
        // The open tanween signs (U+08F0..U+08F2) are the tanween of the Uthmani text the
        // reader shows; kept, they would split "وَإِذࣰا" in two and no quote would open it.
        const bool dropped = c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06E4)
            || (c >= 0x06E8 && c <= 0x06ED) || (c >= 0x08F0 && c <= 0x08F2);
        if (dropped)
            continue;
        // Surrogates fall outside the letters too, so a character beyond the BMP splits as well.
        if (c >= 0x0621 && c <= 0x064A)
            word.append(QChar(c));
        else
            flush();
    }
    flush();
    return out;
}

bool opens(const QStringList& quoteWords, const QStringList& ayahWords)
{
    if (quoteWords.isEmpty() || ayahWords.isEmpty())
        return false;
    if (quoteWords.size() == 1) {
        const QString word = withoutAlifs(quoteWords.first());
        return word.size() > 1 && word == withoutAlifs(ayahWords.first());
    }
    const QString head = withoutAlifs(ayahWords.size() == 1 ? quoteWords.at(0) : quoteWords.at(0) + quoteWords.at(1));
    return head.size() > 2 && withoutAlifs(ayahWords.join(QString())).startsWith(head);
}

int digits(QStringView run)
{
    qint64 value = 0;
    for (QChar ch : run) {
        const char16_t c = ch.unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= 0x0660 && c <= 0x0669)
            digit = c - 0x0660;
        else
            continue;
        value = value * 10 + digit;
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}

} // namespace tafsir_passage_internal

std::optional<TafsirSpan> tafsirAyahSection(const QString& text, int ayah, const QHash<int, QString>& ayahTexts,
                                            int first, int last)
{
    if (ayah < first || ayah > last)
        return std::nullopt;
    const QString subject = tafsir_text::matchable(text);
    QList<Start> starts = markerStarts(subject);
    if (starts.isEmpty())
        starts = quoteStarts(subject, first, last, ayahTexts);
    if (starts.isEmpty())
        return std::nullopt;
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.offset < b.offset; });
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const Start& s = starts.at(i);
        if (ayah < s.from || ayah > s.to)
            continue;
        qsizetype end = text.size();
        for (qsizetype j = i + 1; j < starts.size(); ++j) {
            if (starts.at(j).offset > s.offset) {
                end = starts.at(j).offset;
                break;
            }
        }
        return TafsirSpan{s.offset, end};
    }
    return std::nullopt;
}

} // namespace sq
