/*
 * Reads a book's text from JSON into lines by page, searches those lines, and derives a table of
 * contents from the pages that print one. The functions keep no state between calls and share the
 * BookText that the parser builds; hits and contents entries both carry a page and a line index
 * counted from 0.
 */
#include "data/book_pack/book_text.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/json/json_value.h"

#include <QtCore/QRegularExpression>

namespace sq {

BookText parseBookText(QByteArrayView json)
{
    const JsonValue root = JsonValue::parseOrThrow(json);
    BookText text;
    for (const auto& [key, value] : root.asObject(u"the book text")) {
        bool ok = false;
        const int page = key.toInt(&ok);
        // Only plain page numbers count: "12" is kept, while "notes", " 12" and "+12" are skipped.
        // toInt() alone would accept the last two.
        if (!ok || key.trimmed() != key || key.startsWith(u'+'))
            continue;
        QStringList lines;
        for (const JsonValue& line : value.asArray(key)) {
            const std::optional<QString> t = line.toString();
            // One line that is not text rejects the whole book text, not just its page.
            if (!t)
                throw JsonFormatError(QStringLiteral("\"%1\": a line that is not text").arg(key));
            lines.append(*t);
        }
        text.insert(page, lines);
    }
    return text;
}

QList<BookTextHit> searchBookText(const BookText& text, const QString& query, int limit)
{
    QList<BookTextHit> hits;
    const QString q = query.trimmed();
    if (q.size() < 2 || limit <= 0)
        return hits;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        const QStringList& lines = it.value();
        for (int i = 0; i < lines.size(); ++i) {
            if (!findArabicSearchMatch(lines[i], q))
                continue;
            hits.append({it.key(), lines[i], i});
            // Stops at the limit, so a common word does not walk the whole book.
            if (hits.size() >= limit)
                return hits;
        }
    }
    return hits;
}

namespace book_pack {

QList<BookContentsEntry> bookContentsFromText(const BookText& text)
{
    // ASCII digits only: a folio printed in Arabic-Indic digits is not an entry.
    static const QRegularExpression entryLine(QStringLiteral(R"(^(.*?)[\s.…]*?([0-9]+)\s*$)"));
    static const QRegularExpression trailingDots(QStringLiteral("[.…]+$"));
    QList<BookContentsEntry> entries;
    // Kept across the contents pages, so a section begun on one page goes on over the next.
    bool insideRoots = false;
    for (const int page : kContentsPages) {
        const QStringList lines = text.value(page);
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = entryLine.match(lines[i].trimmed());
            if (!m.hasMatch())
                continue;
            QString title = m.captured(1);
            title.remove(trailingDots);
            title = title.trimmed();
            bool ok = false;
            const int folio = m.captured(2).toInt(&ok);
            // Drops a bare number, which has no title, and a number too large for an int.
            if (title.isEmpty() || !ok)
                continue;
            // A roots heading opens the section but is not marked as inside it; the entries after
            // it are, until a title beginning with the closing word "خاتمة" ends it, itself
            // unmarked.
            const bool rootsHeading = title.startsWith(u"الأصل") || title.startsWith(u"أصول");
            if (rootsHeading)
                insideRoots = true;
            else if (title.startsWith(u"خاتمة"))
                insideRoots = false;
            entries.append({title, folio, page, i, insideRoots && !rootsHeading});
        }
    }
    return entries;
}

} // namespace book_pack

} // namespace sq
