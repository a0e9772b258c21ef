/*
 * Turns marked-up text into plain text by successive replacements on one string: line breaks
 * first, then tags, then entities, then blanks. The order matters. Tags go before entities, so an
 * encoded "&lt;b&gt;" ends as the visible text "<b>" and is not removed, and blanks are tidied
 * last because the earlier steps create new ones.
 */
#include "core/arabic_text/study_text_cleaner.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringView>

namespace sq {
namespace {

// Every pattern is a function-local static: compiled once, on first use.
using RE = QRegularExpression;

QString namedEntity(QStringView name)
{
    static const QHash<QString, QString> kEntities{
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("laquo"), QStringLiteral("«")},
        {QStringLiteral("raquo"), QStringLiteral("»")},
        {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("lrm"), QStringLiteral("\u200E")},
        {QStringLiteral("rlm"), QStringLiteral("\u200F")},
        {QStringLiteral("zwnj"), QStringLiteral("\u200C")},
        {QStringLiteral("zwj"), QStringLiteral("\u200D")},
    };
    // An unknown name gives a null string, which tells decodeEntities to leave the entity as
    // written. The lookup is case-sensitive.
    return kEntities.value(name.toString());
}

// The character a numeric entity names, or a null string when it names none: zero, beyond
// U+10FFFF, or a lone surrogate half, which is no character and would corrupt the text.
QString numericEntity(QStringView digits, int base)
{
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, base);
    // A number too large for 64 bits clears ok and is refused here too. As a valid case, "1575" in
    // base 10 gives U+0627.
    if (!ok || value < 1 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    const char32_t code = char32_t(value);
    return QString::fromUcs4(&code, 1);
}

QString decodeEntities(const QString& text)
{
    // Exactly one of the three groups takes part in a match: decimal, hexadecimal or name. The
    // semicolon is required, so "&amp" alone stays.
    static const RE kEntity(QStringLiteral(R"(&(?:#(\d+)|#[xX]([0-9a-fA-F]+)|([a-zA-Z]+));)"));
    QString out;
    out.reserve(text.size());
    // The end, in text, of the last entity replaced. For "a&lt;b" the match spans 1 to 5: "a" and
    // "<" are written, copied becomes 5, and the tail adds "b".
    qsizetype copied = 0;
    // Matching runs over the input and not over the output, so "&amp;lt;" becomes "&lt;" and is
    // not decoded a second time.
    for (auto it = kEntity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString replacement;
        if (m.hasCaptured(1))
            replacement = numericEntity(m.capturedView(1), 10);
        else if (m.hasCaptured(2))
            replacement = numericEntity(m.capturedView(2), 16);
        else
            replacement = namedEntity(m.capturedView(3));
        if (replacement.isNull())
            continue; // left as written
        out += QStringView(text).sliced(copied, m.capturedStart() - copied);
        out += replacement;
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace

QString cleanStudyText(const QString& input)
{
    if (input.isEmpty())
        return input;

    QString text = input;
    // The escaped pair goes before its halves; otherwise one written-out "\r\n" would become two
    // line breaks.
    text.replace(QLatin1String("\\r\\n"), QLatin1String("\n"))
        .replace(QLatin1String("\\n"), QLatin1String("\n"))
        .replace(QLatin1String("\\r"), QLatin1String("\n"))
        .replace(QLatin1String("\\t"), QLatin1String(" "));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');

    if (text.contains(u'<')) {
        static const RE kBreak(QStringLiteral(R"(<br\s*/?>)"), RE::CaseInsensitiveOption);
        static const RE kBlockEnd(QStringLiteral(R"(</(p|div|tr|li|table|h[1-6])\s*>)"), RE::CaseInsensitiveOption);
        // The word boundary keeps a tag such as "<link>" from becoming a bullet.
        static const RE kItem(QStringLiteral(R"(<li\b[^>]*>)"), RE::CaseInsensitiveOption);
        static const RE kCellEnd(QStringLiteral(R"(</t[dh]\s*>)"), RE::CaseInsensitiveOption);
        // A letter must follow the bracket, so "3 < 5" survives. This pattern has to run last, as
        // it would also remove the tags that the others turn into breaks, bullets and spaces.
        static const RE kAnyTag(QStringLiteral(R"(</?[a-zA-Z][^<>]*>)"));
        text.replace(kBreak, QStringLiteral("\n"))
            .replace(kBlockEnd, QStringLiteral("\n"))
            .replace(kItem, QStringLiteral("• "))
            .replace(kCellEnd, QStringLiteral(" "))
            .remove(kAnyTag);
    }

    if (text.contains(u'&'))
        text = decodeEntities(text);

    static const RE kBlanksBeforeBreak(QStringLiteral("[ \\t\\x{00A0}]+\\n"));
    static const RE kBlanksAfterBreak(QStringLiteral("\\n[ \\t\\x{00A0}]+"));
    // Sees only adjacent breaks, so the blanks around them must go first: "a \n \n\n b" becomes
    // "a\n\n\nb" and then "a\n\nb".
    static const RE kManyBreaks(QStringLiteral("\\n{3,}"));
    static const RE kManyBlanks(QStringLiteral("[ \\t\\x{00A0}]{2,}"));
    text.replace(kBlanksBeforeBreak, QStringLiteral("\n"))
        .replace(kBlanksAfterBreak, QStringLiteral("\n"))
        .replace(kManyBreaks, QStringLiteral("\n\n"))
        .replace(kManyBlanks, QStringLiteral(" "));
    return std::move(text).trimmed();
}

} // namespace sq
