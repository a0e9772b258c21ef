#include "core/arabic_text/arabic_search_normalizer.h"

#include <QtCore/QStringView>

#include <array>
#include <vector>

namespace sq {
namespace {

// What one code unit becomes: a character, or one of these.
enum : char32_t {
    kRemoved = 0,       // folded away: alif forms and hamza
    kMark = 0x10000,    // deleted by the normaliser: harakat, Quranic signs, tatweel, direction marks
    kSpace = 0x10001,   // whitespace, U+00A0 included
};

// The Arabic block U+0600..U+06FF, where nearly all Quran text lies, by table.
constexpr std::array<char32_t, 256> kArabicBlock = [] {
    std::array<char32_t, 256> t{};
    for (char32_t c = 0x0600; c <= 0x06FF; ++c) {
        char32_t v = c;
        if ((c >= 0x0610 && c <= 0x061A) || c == 0x061C || c == 0x0640 || (c >= 0x064B && c <= 0x065F)
            || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED))
            v = kMark;
        else if (c >= 0x0660 && c <= 0x0669)
            v = u'0' + (c - 0x0660);
        else if (c == 0x0671 || c == 0x0623 || c == 0x0625 || c == 0x0622 || c == 0x0627 || c == 0x0621)
            v = kRemoved; // alif wasla, alif with hamza above/below, alif with madda, alif, hamza
        else if (c == 0x0649 || c == 0x06D2 || c == 0x06D3 || c == 0x06CC || c == 0x0626)
            v = 0x064A; // alif maqsura, yeh barree (with hamza), Farsi yeh, ya with hamza
        else if (c == 0x0624)
            v = 0x0648; // waw with hamza
        else if (c == 0x0629)
            v = 0x0647; // ta marbuta
        t[c - 0x0600] = v;
    }
    return t;
}();

// Everything outside ASCII and the Arabic block. `caseFold` is raised for a unit whose lower
// case the caller must still take: a cased letter, or a surrogate, whose case depends on its
// pair.
char32_t classifyOther(char16_t c, bool& caseFold)
{
    if (c == 0x200E || c == 0x200F || c == 0x2060 || c == 0xFEFF)
        return kMark;
    if (c == 0x00A0 || c == 0x0085 || (c >= 0x1680 && QChar::isSpace(c)))
        return kSpace;
    // toLower alone misses letters with a special lower case (U+0130), whose simple mapping
    // Qt reports as the letter itself.
    if (QChar::isSurrogate(c) || QChar::toLower(c) != c || QChar::isUpper(c) || QChar::isTitleCase(c))
        caseFold = true;
    return c;
}

inline char32_t classify(char16_t c, bool& caseFold)
{
    if (c >= 0x0600 && c <= 0x06FF)
        return kArabicBlock[c - 0x0600];
    if (c < 0x80) {
        if (c == u' ' || (c >= 0x09 && c <= 0x0D))
            return kSpace;
        return (c >= u'A' && c <= u'Z') ? char32_t(c + 32) : char32_t(c);
    }
    return classifyOther(c, caseFold);
}

qsizetype codePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// The folded characters of a text, each with the span of the text (one code unit, or one
// surrogate pair) it came from.
struct SearchableCopy
{
    std::vector<char16_t> chars;
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;

    void clear()
    {
        chars.clear();
        starts.clear();
        ends.clear();
    }

    void append(char16_t c, qsizetype start, qsizetype end)
    {
        chars.push_back(c);
        starts.push_back(start);
        ends.push_back(end);
    }

    void appendLowered(QStringView span, qsizetype start, qsizetype end)
    {
        const QString lowered = span.toString().toLower();
        for (QChar c : lowered)
            append(c.unicode(), start, end);
    }
};

} // namespace

QString foldArabicSearchLetters(const QString& text)
{
    // The fold alone keeps marks and whitespace; only U+00A0 becomes a space.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* write = begin;
    bool caseFold = false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const char32_t v = classify(c, caseFold);
        if (v == kMark)
            *write++ = c;
        else if (v == kSpace)
            *write++ = c == 0x00A0 ? u' ' : c;
        else if (v != kRemoved)
            *write++ = char16_t(v);
    }
    out.truncate(write - begin);
    if (caseFold)
        out = std::move(out).toLower();
    return out;
}

QString normalizeArabicForQuranSearch(const QString& text)
{
    // One pass doing, in effect, what the steps do in turn: delete the marks, trim and
    // collapse whitespace (U+00A0 counts), then fold. The fold runs after the collapse, so
    // an alif between two spaces still leaves both of them, as the steps would.
    // The output is never longer than the input, so it is written straight into one buffer.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* write = begin;
    bool caseFold = false;
    bool seenText = false;
    bool pendingSpace = false;
    for (QChar ch : text) {
        const char32_t v = classify(ch.unicode(), caseFold);
        if (v == kMark)
            continue;
        if (v == kSpace) {
            pendingSpace = seenText;
            continue;
        }
        if (pendingSpace) {
            *write++ = u' ';
            pendingSpace = false;
        }
        seenText = true;
        if (v != kRemoved)
            *write++ = char16_t(v);
    }
    out.truncate(write - begin);
    if (caseFold)
        out = std::move(out).toLower();
    return out;
}

std::optional<ArabicSearchMatch> findArabicSearchMatch(const QString& text, const QString& query)
{
    const QString q = normalizeArabicForQuranSearch(query);
    if (codePointCount(q) < 2)
        return std::nullopt;

    // Reused per thread: the search calls this once per ayah.
    thread_local SearchableCopy copy;
    copy.clear();
    copy.chars.reserve(text.size());
    copy.starts.reserve(text.size());
    copy.ends.reserve(text.size());

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        bool caseFold = false;
        const char32_t v = classify(c, caseFold);
        if (v == kMark || v == kRemoved)
            continue;
        if (v == kSpace) {
            copy.append(u' ', i, i + 1);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            copy.appendLowered(QStringView(text).sliced(i, 2), i, i + 2);
            ++i;
        } else if (caseFold) {
            copy.appendLowered(QStringView(text).sliced(i, 1), i, i + 1);
        } else {
            copy.append(char16_t(v), i, i + 1);
        }
    }

    const QStringView haystack(copy.chars.data(), qsizetype(copy.chars.size()));
    const qsizetype at = haystack.indexOf(q);
    if (at < 0)
        return std::nullopt;
    return ArabicSearchMatch{copy.starts[size_t(at)], copy.ends[size_t(at + q.size() - 1)]};
}

} // namespace sq
