/*
 * Reads a book pack's manifest and answers questions about its pages. parse() either throws or
 * returns a manifest with at least one page, sorted by page number. The lookups are linear
 * searches over that list and rely on its order where several pages match. A folio is a second
 * number that a page may lack, so the answers about folios are optional.
 */
#include "data/book_pack/book_manifest.h"

#include "core/json/json_value.h"

#include <algorithm>

namespace sq {

namespace {

// Only an absent key gives none; one that is present with null goes on to requireString like any
// other value.
std::optional<QString> optionalText(const JsonValue& root, QAnyStringView key)
{
    const JsonValue& v = root[key];
    if (v.isNull() && !root.contains(key))
        return std::nullopt;
    return root.requireString(key);
}

} // namespace

BookManifest BookManifest::parse(QByteArrayView json)
{
    const JsonValue root = JsonValue::parseOrThrow(json);
    (void)root.asObject(u"the manifest");
    if (root.requireString(u"format") != u"book-pages")
        throw BookManifestError(QStringLiteral("not a book pack"));
    // Stays 0 when the key is absent, so such a manifest is refused as format 0.
    qint64 version = 0;
    if (root.contains(u"format_version")) {
        const double v = root.requireDouble(u"format_version");
        version = qint64(v);
        // Catches fractions: 2.5 is cut to 2, which differs from 2.5, while 2.0 passes.
        if (double(version) != v)
            throw BookManifestError(QStringLiteral("book pack format ") + QString::number(v));
    }
    if (version != 2)
        throw BookManifestError(QStringLiteral("book pack format ") + QString::number(version));

    BookManifest m;
    m.id = root.requireString(u"id");
    (void)root.requireDouble(u"version");
    m.title = root.requireString(u"title");
    // Read only to check their type; the values are dropped.
    for (const char* key : {"subtitle", "publisher", "edition"})
        (void)optionalText(root, QLatin1StringView(key));
    m.author = optionalText(root, u"author").value_or(QString());
    if (root.contains(u"sample"))
        m.sample = root.requireBool(u"sample");
    if (root.contains(u"page_size")) {
        const JsonValue size = JsonValue(root.requireObject(u"page_size"));
        if (size.contains(u"width"))
            m.pageWidth = size.requireDouble(u"width");
        if (size.contains(u"height"))
            m.pageHeight = size.requireDouble(u"height");
        // Written as a negation so that NaN, for which every comparison is false, is refused along
        // with 0 and negatives.
        if (!(m.pageWidth > 0) || !(m.pageHeight > 0))
            throw JsonFormatError(QStringLiteral("\"page_size\": expected positive numbers"));
    }
    if (root.contains(u"text")) {
        const JsonValue text = JsonValue(root.requireObject(u"text"));
        m.textFile = optionalText(text, u"file").value_or(QString());
        m.textSha256 = optionalText(text, u"sha256").value_or(QString()).toLower();
    }
    for (const JsonValue& entry : root.requireArray(u"pages")) {
        (void)entry.asObject(u"a page entry");
        BookPageInfo page;
        page.page = entry.requireInt(u"page");
        // A null folio counts as no folio, the same as an absent key.
        if (entry.contains(u"folio") && !entry[u"folio"].isNull())
            page.folio = entry.requireInt(u"folio");
        page.file = entry.requireString(u"file");
        page.sha256 = entry.requireString(u"sha256").toLower();
        m.pages.append(page);
    }
    if (m.pages.isEmpty())
        throw BookManifestError(QStringLiteral("a book without pages"));
    // Stable, so entries with the same page number keep the manifest's order and info() finds the
    // earlier one.
    std::stable_sort(m.pages.begin(), m.pages.end(), [](const BookPageInfo& a, const BookPageInfo& b) { return a.page < b.page; });
    return m;
}

// The pointer leads into `pages`, so it must not be kept past a change to that list or the
// manifest's life.
const BookPageInfo* BookManifest::info(int page) const
{
    const auto it = std::find_if(pages.cbegin(), pages.cend(), [page](const BookPageInfo& p) { return p.page == page; });
    return it == pages.cend() ? nullptr : &*it;
}

std::optional<int> BookManifest::folioOf(int page) const
{
    const BookPageInfo* p = info(page);
    return p ? p->folio : std::nullopt;
}

std::optional<int> BookManifest::pageOfFolio(int folio) const
{
    // An unset folio equals no number, so such pages are passed over. If a folio occurs twice, the
    // lowest page wins, given the sorting in parse().
    const auto it = std::find_if(pages.cbegin(), pages.cend(), [folio](const BookPageInfo& p) { return p.folio == folio; });
    return it == pages.cend() ? std::nullopt : std::optional<int>(it->page);
}

std::optional<int> BookManifest::firstFolio() const
{
    // Looks at every page because folios need not rise with page numbers: for none, 5 and 3 the
    // first folio is 3 and the last is 5. It stays empty when no page has one.
    std::optional<int> best;
    for (const BookPageInfo& p : pages)
        if (p.folio && (!best || *p.folio < *best))
            best = p.folio;
    return best;
}

std::optional<int> BookManifest::lastFolio() const
{
    std::optional<int> best;
    for (const BookPageInfo& p : pages)
        if (p.folio && (!best || *p.folio > *best))
            best = p.folio;
    return best;
}

QList<QPair<QString, QString>> BookManifest::files() const
{
    QList<QPair<QString, QString>> out;
    for (const BookPageInfo& p : pages)
        out.append({p.file, p.sha256});
    // The text is listed only with both a name and a digest, as each pair is a file and its
    // expected SHA-256.
    if (!textFile.isEmpty() && !textSha256.isEmpty())
        out.append({textFile, textSha256});
    return out;
}

} // namespace sq
