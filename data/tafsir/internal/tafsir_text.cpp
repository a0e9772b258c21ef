/*
 * Classifies white space and prepares text for regular expressions. `isSpace` is the one
 * definition that `trimmed` and `isBlank` build on, and it must stay equal to the header's pattern
 * class. `matchable` keeps lengths unchanged, so match offsets can be applied to the original
 * text.
 */
#include "data/tafsir/internal/tafsir_text.h"

namespace sq::tafsir_text {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= 0x09 && u <= 0x0D))
        return true;
    // Ends the test early for the rest of ASCII and the C1 controls; U+0085 is therefore not a
    // space here.
    if (u < 0xA0)
        return false;
    return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F
        || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    for (QChar c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

QString matchable(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            break;
    }
    // Without a lone surrogate the original is returned and nothing is rewritten.
    if (i >= n)
        return text;
    QString out = text;
    // Resumes at the first lone surrogate, since everything before it is already known to be
    // valid.
    for (; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            out[i] = QChar(0xFFFD);
    }
    return out;
}

} // namespace sq::tafsir_text
