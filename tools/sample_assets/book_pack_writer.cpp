// The printed book pack's sample. No printed book is available to the project and none is
// invented: the pack is made here from our own typesetting and says so on every page. BookPageDraft 1
// is a cover with the title «كتاب مطبوع — عيّنة مولَّدة» and a small picture drawn from a
// mushaf page; the other pages quote the Qalun text line by line under the running head
// «صفحة عيّنة» in Amiri's Naskh, as glyph outlines like our page art; pages 90 to 92 print
// a contents list (two roots headings, indented entries, a closing entry, dotted leaders and
// ASCII folios). Folios run from page 2; one page is unnumbered, so its folio is printed
// nowhere. Colours are theme tokens (paper, ink, gold, tint). Written: the pack (a ZIP with
// "manifest.json", Brotli pages and "text.json", exactly the printed lines) and its catalogue
// on the content service, the packaged copy of the catalogue, and the printed lines' boxes.

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/page_preview.h"
#include "tools/sample_assets/path_data.h"
#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/surah_names.h"

#include "core/compression/compression.h"
#include "core/zip/zip_writer.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QRawFont>

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

constexpr double kBookWidth = 4818.9; // ten art units a point of a 481.89 x 680.315 page
constexpr double kBookHeight = 6803.15;
constexpr int kBookPages = 120;
// This page still uses up its number: bookFolioOf gives page 49 folio 48 and page 51 folio 50, and
// nothing for page 50 itself.
constexpr int kBookUnnumberedPage = 50;
constexpr int kBookContentsFirst = 90;
constexpr int kBookContentsLast = 92;
constexpr int kBookBodyLines = 19;
constexpr double kBookMargin = 520;
constexpr double kBookHeadBaseline = 640;
constexpr double kBookFirstBaseline = 1180;
constexpr double kBookPitch = 270;
constexpr double kBookFolioBaseline = 6420;
constexpr double kBookBodySize = 150;
constexpr double kBookHeadSize = 115;
constexpr double kBookTitleSize = 300;
constexpr int kBookBrotliQuality = 9;
const QString kBookPackId = u"reviv_alghamr"_s;
const QString kBookRunningHead = u"صفحة عيّنة"_s;
const QString kBookCoverTitle = u"كتاب مطبوع — عيّنة مولَّدة"_s;

constexpr char kBookPaper[] = "var(--mushaf-bg)";
constexpr char kBookInk[] = "var(--mushaf-ink, #000)";
constexpr char kBookGold[] = "var(--mushaf-gold)";
constexpr char kBookTint[] = "var(--mushaf-tint)";

QString bookSha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Padding to three digits makes page 7 "pages/007.svg.br". The manifest and the zip both take the
// name from here, so they agree.
QString bookPageFile(int page)
{
    return u"pages/%1.svg.br"_s.arg(page, 3, 10, QLatin1Char('0'));
}

// Page 2 has folio 1 and page 120 has folio 119. The cover has none, so callers must handle
// nullopt for it as well as for the unnumbered page.
std::optional<int> bookFolioOf(int page)
{
    if (page < 2 || page == kBookUnnumberedPage)
        return std::nullopt;
    return page - 1;
}

struct BookPrintedLineDraft
{
    QString text;
    InkBox box;
};

// Sets lines of a Naskh font as glyph outlines: shapes each line whole, drops the
// characters the font has no glyph for (the printed text is then what the line shows).
class BookLineSetter
{
public:
    // The same font file is opened twice: the shaper gives advances and outlines, while the raw
    // font is asked only whether a character is supported, so its size of 100 does not affect the
    // drawing.
    explicit BookLineSetter(const QString& fontFile)
        : m_shaper(fontFile)
        , m_raw(fontFile, 100)
    {
    }

    QString printable(const QString& text) const
    {
        QString out;
        for (const QChar c : text)
            if (c == u' ' || m_raw.supportsCharacter(c))
                out += c;
        // Dropping a character can leave two spaces together or one at an end; simplified() folds
        // and trims them. A text with no supported character comes back empty, which
        // bookTextStream uses as a test.
        return out.simplified();
    }
    // The advance is in font units, and size / unitsPerEm turns it into page units. With 1000
    // units an em, an advance of 2400 at size 150 is 360 page units.
    double width(const QString& text, double size) { return m_shaper.shape(text).advance * size / m_shaper.unitsPerEm(); }

    // Draws the text with its right edge at `right` (its left edge at `right - width`).
    InkBox draw(QByteArray& svg, const QString& text, double right, double baseline, double size, const char* fill)
    {
        const ShapedRun& run = m_shaper.shape(text);
        const double scale = size / m_shaper.unitsPerEm();
        const double left = right - run.advance * scale;
        InkBox box;
        QByteArray data;
        for (const ShapedGlyph& g : run.glyphs) {
            const Outline& outline = outlineOf(g.glyph, size);
            // Each origin is rounded from the exact position in the run, so rounding moves a glyph
            // by at most half a unit and does not add up along the line.
            const IntPoint origin{int(std::lround(left + g.position.x() * scale)), int(std::lround(baseline + g.position.y() * scale))};
            appendOutline(data, outline, origin, &box, nullptr);
        }
        if (!data.isEmpty())
            svg += "<path fill=\"" + QByteArray(fill) + "\" d=\"" + data + "\"/>\n";
        return box;
    }

private:
    const Outline& outlineOf(quint32 glyph, double size)
    {
        // The glyph fills the high 32 bits and the size in tenths the low ones: size 115 is stored
        // as 1150. Sizes less than a tenth apart can share an entry.
        const quint64 key = (quint64(glyph) << 32) | quint64(size * 10);
        auto it = m_outlines.find(key);
        // The qualified name reaches the free function that this method hides. Outlines are stored
        // already scaled, and the returned reference stays valid while the cache grows, because
        // unordered_map does not move its elements.
        if (it == m_outlines.end())
            it = m_outlines.emplace(key, sample_assets::outlineOf(m_shaper.glyphPath(glyph), size / m_shaper.unitsPerEm())).first;
        return it->second;
    }

    GlyphShaper m_shaper;
    QRawFont m_raw;
    std::unordered_map<quint64, Outline> m_outlines;
};

QByteArray bookNumber(double v)
{
    // One decimal is printed first, so ".0" can only be the ending: 520 becomes "520" and 4818.9
    // stays "4818.9".
    return QByteArray::number(v, 'f', 1).replace(".0", "");
}

QByteArray bookRect(double l, double t, double r, double b)
{
    return "M" + bookNumber(l) + ' ' + bookNumber(t) + 'H' + bookNumber(r) + 'V' + bookNumber(b) + 'H' + bookNumber(l) + 'Z';
}

// Leaves the svg element open: whoever calls this must append the closing tag.
QByteArray bookPageStart()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "
           + bookNumber(kBookWidth) + ' ' + bookNumber(kBookHeight) + "\">\n<path fill=\"" + kBookPaper + "\" d=\""
           + bookRect(0, 0, kBookWidth, kBookHeight) + "\"/>\n";
}

// The box a printed line is cut out with: its ink across, its line band down.
InkBox bookLineBand(const InkBox& ink, double baseline, double size)
{
    InkBox band;
    if (ink.isEmpty())
        return band;
    // The height comes from the baseline and the size, not the ink, so lines of one size get equal
    // bands. At baseline 1180 and size 150 the band runs from 985 to 1262.5; the next line's
    // begins at 1255, so neighbouring body bands overlap by 7.5 units.
    band.add(ink.left - 40, baseline - size * 1.3);
    band.add(ink.right + 40, baseline + size * 0.55);
    return band;
}

// The art and the printed lines of a page are filled together: each helper that prints a line
// draws it and then appends its text and band, so the list is in drawing order.
struct BookPageDraft
{
    QByteArray svg;
    QList<BookPrintedLineDraft> lines;
};

void addBookCentred(BookLineSetter& setter, BookPageDraft& page, const QString& text, double baseline, double size, const char* fill)
{
    const double w = setter.width(text, size);
    // draw() takes the right edge: half the free width plus the text's own width, (kBookWidth - w)
    // / 2 + w, is (kBookWidth + w) / 2.
    const InkBox ink = setter.draw(page.svg, text, (kBookWidth + w) / 2, baseline, size, fill);
    page.lines.append({text, bookLineBand(ink, baseline, size)});
}

void addBookRight(BookLineSetter& setter, BookPageDraft& page, const QString& text, double baseline, const char* fill = kBookInk)
{
    const InkBox ink = setter.draw(page.svg, text, kBookWidth - kBookMargin, baseline, kBookBodySize, fill);
    page.lines.append({text, bookLineBand(ink, baseline, kBookBodySize)});
}

// The running head becomes the page's first printed line, while the rule under it is art only. The
// page stays open for the body until endBookPage.
BookPageDraft beginBookPage(BookLineSetter& setter)
{
    BookPageDraft p;
    p.svg = bookPageStart();
    addBookCentred(setter, p, kBookRunningHead, kBookHeadBaseline, kBookHeadSize, kBookGold);
    p.svg += "<path fill=\"" + QByteArray(kBookGold) + "\" d=\"" + bookRect(kBookMargin, 760, kBookWidth - kBookMargin, 776) + "\"/>\n";
    return p;
}

// Must come after the body: the folio is then the last printed line, and the closing tag ends the
// drawing. A page without a folio gets no empty line in its place.
void endBookPage(BookLineSetter& setter, BookPageDraft& p, int page)
{
    if (const std::optional<int> folio = bookFolioOf(page))
        addBookCentred(setter, p, arabicIndicNumber(*folio), kBookFolioBaseline, kBookHeadSize, kBookInk);
    p.svg += "</svg>\n";
}

// The Qalun text as the stream of printed words: a surah's title before its first ayah, each
// ayah's words and its number.
struct BookToken
{
    QString text;
    bool title = false;
    int surah = 0;
    int ayah = 0;
};

QList<BookToken> bookTextStream(const AssetBuild& build, BookLineSetter& setter, int words)
{
    QList<BookToken> tokens;
    // The closing mark follows the choice made for the opening one, so a font that lacks the
    // ornate sign gets plain parentheses on both sides.
    const QString open = setter.printable(u"﴿"_s).isEmpty() ? u"("_s : u"﴿"_s;
    const QString close = open == u"("_s ? u")"_s : u"﴾"_s;
    int count = 0;
    for (const QalunSurah& surah : build.text.surahs) {
        // A title carries ayah 1, so a page that opens with it is listed as beginning at that
        // surah's first ayah.
        tokens.append({setter.printable(surahTitle(surah.number)), true, surah.number, 1});
        for (const QalunAyah& ayah : surah.ayahs) {
            for (const QalunWord& w : ayah.words) {
                const QString t = setter.printable(w.text);
                if (!t.isEmpty())
                    tokens.append({t, false, surah.number, ayah.ayah});
            }
            // The number is a token of its own, so a line may break between an ayah's last word
            // and its number.
            tokens.append({open + arabicIndicNumber(ayah.ayah) + close, false, surah.number, ayah.ayah});
            count += int(ayah.words.size());
        }
        // The limit is tested only between surahs, so the stream ends with a whole surah. The
        // count includes words dropped for want of glyphs, but not titles or ayah numbers.
        if (count > words)
            break;
    }
    return tokens;
}

struct BookTextPage
{
    int page = 0;
    int surah = 0;
    int ayah = 0; // where the page begins
    BookPageDraft art;
};

QByteArray bookCoverPicture(const AssetBuild& build)
{
    const QImage preview = renderPagePreview(pageSvg(build.layout, build.layout.pages.at(2)), 150);
    if (preview.isNull())
        throw std::runtime_error("book pack: the cover picture was not drawn");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    preview.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return png;
}

// Does not use beginBookPage or endBookPage, so the cover has no running head or folio and its
// title is its only printed line. Later elements cover earlier ones: paper, tint, frame, title,
// picture.
BookPageDraft bookCoverPage(const AssetBuild& build, BookLineSetter& setter)
{
    BookPageDraft p;
    p.svg = bookPageStart();
    p.svg += "<path fill=\"" + QByteArray(kBookTint) + "\" d=\"" + bookRect(260, 260, kBookWidth - 260, kBookHeight - 260) + "\"/>\n";
    // Two nested rectangles under the even-odd rule leave only the ring between them: a gold frame
    // 40 units wide.
    p.svg += "<path fill=\"" + QByteArray(kBookGold) + "\" fill-rule=\"evenodd\" d=\"" + bookRect(300, 300, kBookWidth - 300, kBookHeight - 300)
             + bookRect(340, 340, kBookWidth - 340, kBookHeight - 340) + "\"/>\n";
    addBookCentred(setter, p, kBookCoverTitle, 1700, kBookTitleSize, kBookInk);
    // The picture's box keeps nearly the page's proportions: 1800 wide gives about 2538.6 high, so
    // from y 2300 it ends near 4839.
    const double w = 1800, h = w * kBookHeight / kBookWidth * 0.999;
    const QByteArray png = bookCoverPicture(build).toBase64();
    p.svg += "<image x=\"" + bookNumber((kBookWidth - w) / 2) + "\" y=\"2300\" width=\"" + bookNumber(w) + "\" height=\"" + bookNumber(h)
             + "\" href=\"data:image/png;base64," + png + "\"/>\n";
    p.svg += "</svg>\n";
    return p;
}

QList<BookTextPage> bookTextPages(const AssetBuild& build, BookLineSetter& setter)
{
    QList<int> numbers;
    for (int page = 2; page <= kBookPages; ++page)
        if (page < kBookContentsFirst || page > kBookContentsLast)
            numbers << page;
    // Without the contents pages 116 numbers remain; at 19 lines each and an allowance of 20 words
    // a line, 44,080 words are asked for.
    const QList<BookToken> tokens = bookTextStream(build, setter, int(numbers.size()) * kBookBodyLines * 20);
    const double measure = kBookWidth - 2 * kBookMargin;
    QList<BookTextPage> pages;
    qsizetype next = 0;
    for (const int page : numbers) {
        BookTextPage tp;
        tp.page = page;
        tp.surah = tokens.value(next).surah;
        tp.ayah = tokens.value(next).ayah;
        tp.art = beginBookPage(setter);
        // The last of the 19 baselines is 1180 + 18 * 270 = 6040, clear of the folio at 6420.
        for (int line = 0; line < kBookBodyLines && next < tokens.size(); ++line) {
            const double baseline = kBookFirstBaseline + line * kBookPitch;
            if (tokens[next].title) {
                addBookCentred(setter, tp.art, tokens[next].text, baseline, kBookBodySize, kBookGold);
                ++next;
                continue;
            }
            // The first word is taken without measuring, so each line uses up at least one token
            // and even a word wider than the measure gets printed.
            QString text = tokens[next++].text;
            // Fills the line greedily up to 3778.9 units. The joined text is measured afresh each
            // time, since a line shaped whole need not be as wide as the sum of its words. A title
            // ends the line early, as it needs its own.
            while (next < tokens.size() && !tokens[next].title
                   && setter.width(text + u' ' + tokens[next].text, kBookBodySize) <= measure)
                text += u' ' + tokens[next++].text;
            addBookRight(setter, tp.art, text, baseline);
        }
        // Reaching the end of the stream is refused even when the last page is exactly full: at
        // least one token must be left over after each page.
        if (next >= tokens.size())
            throw std::runtime_error("book pack: the text ran out before the last page");
        endBookPage(setter, tp.art, page);
        pages.append(tp);
    }
    return pages;
}

// Each entry is printed as its title at the right, dots, and its folio in ASCII digits at the
// left; the text holds the same in reading order.
void addBookEntry(BookLineSetter& setter, BookPageDraft& p, const QString& title, int folio, bool indented, double baseline)
{
    const double right = kBookWidth - kBookMargin - (indented ? 300 : 0);
    const QString folioText = QString::number(folio);
    InkBox ink = setter.draw(p.svg, title, right, baseline, kBookBodySize, indented ? kBookInk : kBookGold);
    const double titleLeft = right - setter.width(title, kBookBodySize);
    const double folioWidth = setter.width(folioText, kBookBodySize);
    // The folio starts at the left margin, so its right edge is the margin plus its width. Its ink
    // and the leader's join the title's, and the entry gets one band across the whole row.
    ink.unite(setter.draw(p.svg, folioText, kBookMargin + folioWidth, baseline, kBookBodySize, kBookInk));
    // The floor of 1 keeps the division below from dividing by zero if the font gives the dot no
    // width.
    const double dotWidth = std::max(1.0, setter.width(u"."_s, kBookBodySize));
    // The 160 units are a gap of 80 at each end of the leader. With the title's left edge at 3000,
    // a folio 200 wide and dots of 40, (3000 - 520 - 200 - 160) / 40 gives 53 dots, running from
    // 2920 down to 800. A title that leaves too little room still gets three.
    const int dots = std::max(3, int((titleLeft - kBookMargin - folioWidth - 160) / dotWidth));
    const QString leader(dots, u'.');
    ink.unite(setter.draw(p.svg, leader, titleLeft - 80, baseline, kBookBodySize, kBookInk));
    p.lines.append({title + u' ' + leader + u' ' + folioText, bookLineBand(ink, baseline, kBookBodySize)});
}

QList<BookPageDraft> bookContentsPages(BookLineSetter& setter, const QList<BookTextPage>& text)
{
    struct Entry
    {
        QString title;
        int folio;
        bool indented;
    };
    QList<Entry> entries;
    // With 116 text pages this is index 58, which is page 60, so the second heading prints folio
    // 59.
    const int middle = int(text.size()) / 2;
    // Headings must print some number even if they point at the unnumbered page; they would then
    // show the count it uses up, page - 1.
    auto folio = [](int page) { return bookFolioOf(page).value_or(page - 1); };
    entries.append({u"الأصل الأول (عيّنة)"_s, folio(text.first().page), false});
    for (int i = 0; i < text.size(); ++i) {
        if (i == middle)
            entries.append({u"الأصل الثاني (عيّنة)"_s, folio(text[i].page), false});
        // Every fifth numbered page, by the surah and ayah it begins with.
        if (i % 5 != 0 || !bookFolioOf(text[i].page))
            continue;
        entries.append({setter.printable(surahTitle(text[i].surah)) + u"، من الآية "_s + arabicIndicNumber(text[i].ayah),
                        folio(text[i].page), true});
    }
    entries.append({u"خاتمة (عيّنة)"_s, folio(text.last().page), false});

    QList<BookPageDraft> pages;
    qsizetype next = 0;
    for (int page = kBookContentsFirst; page <= kBookContentsLast; ++page) {
        BookPageDraft p = beginBookPage(setter);
        int line = 0;
        if (page == kBookContentsFirst)
            addBookCentred(setter, p, u"المحتويات (عيّنة)"_s, kBookFirstBaseline + kBookPitch * line++, kBookBodySize, kBookGold);
        // Division rounded up over the pages still to fill, so the earlier pages take any
        // remainder. The 27 entries (two headings, 24 indented, one closing) come out as 9, 9 and
        // 9; the first page also holds the list's title on its first line.
        const qsizetype perPage = (entries.size() - next + (kBookContentsLast - page)) / (kBookContentsLast - page + 1);
        for (qsizetype n = 0; n < perPage && next < entries.size() && line < kBookBodyLines; ++n, ++line, ++next)
            addBookEntry(setter, p, entries[next].title, entries[next].folio, entries[next].indented, kBookFirstBaseline + kBookPitch * line);
        endBookPage(setter, p, page);
        pages.append(p);
    }
    // The loop also stops at the 19 lines of a page, so a longer list could leave entries over;
    // failing here keeps them from being lost silently.
    if (next < entries.size())
        throw std::runtime_error("book pack: the contents do not fit their pages");
    return pages;
}

// Left, top, right, bottom, rounded to tenths: a bottom of 1262.54 is written as 1262.5. An empty
// box gives an empty array, which the caller turns into null.
QJsonArray bookBoxJson(const InkBox& box)
{
    if (box.isEmpty())
        return {};
    return {std::round(box.left * 10) / 10, std::round(box.top * 10) / 10, std::round(box.right * 10) / 10,
            std::round(box.bottom * 10) / 10};
}

} // namespace

void writeBookPack(AssetBuild& build, const OutputFolder& out)
{
    // Amiri's Naskh, beside the Quran font it ships with: it has the parentheses, dashes and
    // Latin digits the pages print, which Noto Naskh Arabic lacks.
    const QString naskh = QFileInfo(build.sources.amiriQuranFont).absolutePath() + u"/Amiri-Regular.ttf"_s;
    // One setter serves all pages, so a glyph's outline is built once per size and reused through
    // the book.
    BookLineSetter setter(naskh);

    // The map sorts by page number, so the manifest and the zip list pages 1 to 120 in order
    // although the contents pages are inserted last.
    QMap<int, BookPageDraft> pages;
    pages.insert(1, bookCoverPage(build, setter));
    const QList<BookTextPage> text = bookTextPages(build, setter);
    for (const BookTextPage& tp : text)
        pages.insert(tp.page, tp.art);
    // The text pages have to be set first: the contents quote the folio, surah and ayah with which
    // they begin.
    const QList<BookPageDraft> contents = bookContentsPages(setter, text);
    for (int i = 0; i < contents.size(); ++i)
        pages.insert(kBookContentsFirst + i, contents[i]);

    QJsonObject textJson, boxes;
    QJsonArray manifestPages;
    QList<QPair<QString, QByteArray>> files;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QJsonArray lines, lineBoxes;
        for (const BookPrintedLineDraft& line : it.value().lines) {
            lines.append(line.text);
            const QJsonArray box = bookBoxJson(line.box);
            // A line without ink keeps its place as null, so the nth box always belongs to the nth
            // line of the page's text.
            lineBoxes.append(box.isEmpty() ? QJsonValue() : QJsonValue(box));
        }
        textJson.insert(QString::number(it.key()), lines);
        boxes.insert(QString::number(it.key()), lineBoxes);
        // The hash is taken of the compressed bytes, the same ones stored in the zip, so a reader
        // checks a page before decompressing it.
        const QByteArray art = brotliCompress(it.value().svg, kBookBrotliQuality);
        QJsonObject entry{{u"page"_s, it.key()}, {u"file"_s, bookPageFile(it.key())}, {u"sha256"_s, bookSha256(art)}};
        if (const std::optional<int> folio = bookFolioOf(it.key()))
            entry.insert(u"folio"_s, *folio);
        if (it.key() == 1)
            entry.insert(u"has_image"_s, true);
        manifestPages.append(entry);
        files.append({bookPageFile(it.key()), art});
    }
    // Serialised once, so the hash in the manifest and the file in the zip come from the same
    // bytes.
    const QByteArray textBytes = QJsonDocument(textJson).toJson(QJsonDocument::Compact);
    const QJsonObject manifest{
        {u"format"_s, u"book-pages"_s},
        {u"format_version"_s, 2},
        {u"id"_s, kBookPackId},
        {u"version"_s, 1},
        {u"title"_s, kBookCoverTitle},
        {u"subtitle"_s, u"صفحات عيّنة مولَّدة لتجربة القارئ"_s},
        {u"sample"_s, true},
        {u"page_size"_s, QJsonObject{{u"width"_s, kBookWidth}, {u"height"_s, kBookHeight}}},
        {u"text"_s, QJsonObject{{u"file"_s, u"text.json"_s}, {u"sha256"_s, bookSha256(textBytes)}}},
        {u"pages"_s, manifestPages},
    };

    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("book pack: no scratch folder");
    const QString zipPath = scratch.filePath(u"pack.zip"_s);
    {
        // The inner block closes and destroys the writer before the file is opened again for
        // reading.
        ZipWriter zip(zipPath);
        zip.add(u"manifest.json"_s, QJsonDocument(manifest).toJson());
        zip.add(u"text.json"_s, textBytes, 9);
        // The pages are Brotli already: stored, not deflated again.
        for (const auto& [name, bytes] : files)
            zip.add(name, bytes, 0);
        zip.close();
    }
    QFile zipFile(zipPath);
    if (!zipFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("book pack: the zip was not written");
    // Read whole into memory, because the catalogue needs the size and hash of the finished zip,
    // and the scratch folder is deleted on return.
    const QByteArray zipBytes = zipFile.readAll();
    out.write(servedPath(kContentService, u"books/reviv_alghamr.zip"_s), zipBytes);

    const QJsonObject catalogue{
        {u"id"_s, kBookPackId},
        {u"version"_s, 1},
        {u"title"_s, u"كتاب مطبوع (عيّنة)"_s},
        {u"file"_s, u"reviv_alghamr.zip"_s},
        {u"page_count"_s, kBookPages},
        {u"bytes"_s, qint64(zipBytes.size())},
        {u"sha256"_s, bookSha256(zipBytes)},
        {u"urls"_s, QJsonArray{QLatin1String(kContentService.origin) + u"/books/reviv_alghamr.zip"_s}},
        {u"sample"_s, true},
    };
    const QByteArray catalogueBytes = QJsonDocument(catalogue).toJson();
    out.write(servedPath(kContentService, u"books/reviv_alghamr.catalogue.json"_s), catalogueBytes);
    // The packaged catalogue is written from the same bytes as the served one, so the two cannot
    // differ.
    out.write(u"assets/data/books/reviv_alghamr.catalogue.json"_s, catalogueBytes);
    // The boxes are keyed by page number like text.json, but stay outside the zip.
    out.write(u"assets/data/books/reviv_lines.json"_s, QJsonDocument(QJsonObject{{u"pages"_s, boxes}}).toJson(QJsonDocument::Compact));
}

} // namespace sq::sample_assets
