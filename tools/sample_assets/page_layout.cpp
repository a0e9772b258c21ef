#include "tools/sample_assets/page_layout.h"

#include "tools/sample_assets/edition_pages.h"
#include "tools/sample_assets/line_breaker.h"
#include "tools/sample_assets/surah_names.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Spacing in ems of the text size.
constexpr double kWordGap = 0.25;     // least space between words
constexpr double kInnerGap = 0.12;    // between a word and its roundel, sajda or hizb sign
constexpr double kBasmalaGap = 0.35;  // between the words of a basmala line
constexpr double kRoundelHeight = 1.3; // height of the roundel's frame
constexpr double kNameSize = 0.95;     // size of a surah name in its band
constexpr double kJustifyFrom = 0.85;  // a paragraph's last line fuller than this is justified
// What a surah's last line holding one word alone costs its line breaking, against the squared
// share of each other line left empty: a lone word's thin ink would barely outweigh the
// descenders of the line above.
constexpr double kLoneLastLineCost = 1;

// How far a surah's text size may leave the base size to bring the next surah onto its page
// (the short surahs of the last pages take the most), how much looser than its greedy
// breaking its lines may be set, and how many lines may stay blank at the foot of a page
// where a surah ends before the next surah's page.
constexpr double kSmallestSize = 0.8;
constexpr double kLargestSize = 1.06;
constexpr double kMostLoosening = 1.1;
constexpr int kMostBlankLines = 3;
// Page units kept between a line's highest ink and the baseline of the line above.
constexpr double kInkClearance = 4;

constexpr double kPageMargin = 170; // left and right of the lines on pages 3..602
constexpr double kOpeningLineWidth[2] = {2300, 2700};
constexpr double kBandHeight = 0.8; // header band height in line pitches

enum Scale
{
    TextScale,
    RoundelScale,
    NameScale,
};

struct Token
{
    ItemKind kind = ItemKind::Word;
    const ShapedRun* run = nullptr;
    int scale = TextScale;
    int surah = 0;
    int ayah = 0;
    int word = 0;
    int hafsAyah = 0;
    int hafsWord = 0;
};

// Tokens that stay together on one line; `width` is in text design units, inner gaps included.
struct Unit
{
    QList<Token> tokens;
    double width = 0;
};

struct Paragraph
{
    int surah = 0;
    QList<Unit> units;
};

enum class SlotKind
{
    Text,
    Header,
    Basmala,
    Blank,
};

struct Slot
{
    SlotKind kind = SlotKind::Blank;
    int surah = 0;
    const Paragraph* paragraph = nullptr;
    int first = 0;
    int end = 0;
    bool centred = false;
    double em = 0; // text size of the line
};

class Typesetter
{
public:
    Typesetter(const QalunText& text, GlyphShaper& shaper)
        : m_text(text), m_shaper(shaper), m_upm(shaper.unitsPerEm())
    {
        m_frameGlyph = shaper.shape(u"\u06DD"_s).glyphs.value(0).glyph;
        const QRectF frame = glyphBounds(m_frameGlyph);
        m_factor[TextScale] = 1.0;
        m_factor[RoundelScale] = kRoundelHeight * m_upm / frame.height();
        m_factor[NameScale] = kNameSize;
        buildParagraphs();
        measureBaseline();
        measureInk();
    }

    MushafLayout run()
    {
        MushafLayout layout;
        layout.em = chooseTextSize();
        layout.pitch = kLinePitch;
        m_layout = &layout;
        m_smallestEm = std::floor(layout.em * kSmallestSize * 100) / 100;
        m_largestEm = std::floor(std::min(layout.em * kLargestSize, m_inkLimitEm) * 100) / 100;
        if (m_largestEm < layout.em)
            layout.em = m_largestEm;
        placeOpeningPage(1, {{SlotKind::Header, 1}}, m_paragraphs[0], kOpeningLineWidth[0]);
        placeOpeningPage(2, {{SlotKind::Header, 2}, {SlotKind::Basmala, 2}}, m_paragraphs[1],
                         kOpeningLineWidth[1]);
        const QList<Slot> lineSlots = anchoredFlow();
        layout.smallestTextEm = layout.largestTextEm = layout.em;
        for (const Slot& slot : lineSlots) {
            if (slot.kind == SlotKind::Text) {
                layout.smallestTextEm = std::min(layout.smallestTextEm, slot.em);
                layout.largestTextEm = std::max(layout.largestTextEm, slot.em);
            }
        }
        for (int i = 0; i * kLinesPerPage < lineSlots.size(); ++i)
            placePage(i + 3, lineSlots.mid(i * kLinesPerPage, kLinesPerPage));
        m_layout = nullptr;
        return layout;
    }

private:
    const QalunText& m_text;
    GlyphShaper& m_shaper;
    double m_upm;
    quint32 m_frameGlyph = 0;
    double m_factor[3] = {};
    double m_baselineShift = 0; // design units from the line centre down to the baseline
    QList<Paragraph> m_paragraphs; // Al-Fatiha, the opening of Al-Baqarah, then the rest
    QHash<quint32, QRectF> m_glyphBounds;
    MushafLayout* m_layout = nullptr;
    double m_inkAbove = 0;   // design units from a line's centre up to the highest ink of any line
    double m_inkLimitEm = 0; // the largest size at which that ink stays clear of the line above
    double m_smallestEm = 0;
    double m_largestEm = 0;
    QHash<qint64, int> m_scaleIndex; // (scale kind, size in hundredths) to index

    QRectF glyphBounds(quint32 glyph)
    {
        auto it = m_glyphBounds.constFind(glyph);
        if (it == m_glyphBounds.constEnd())
            it = m_glyphBounds.insert(glyph, m_shaper.glyphPath(glyph).boundingRect());
        return *it;
    }

    double tokenWidth(const Token& token) const { return token.run->advance * m_factor[token.scale]; }

    void append(Unit& unit, const Token& token)
    {
        if (!unit.tokens.isEmpty())
            unit.width += kInnerGap * m_upm;
        unit.tokens.append(token);
        unit.width += tokenWidth(token);
    }

    void buildParagraphs()
    {
        for (const QalunSurah& surah : m_text.surahs) {
            Paragraph paragraph;
            paragraph.surah = surah.number;
            for (const QalunAyah& ayah : surah.ayahs) {
                // The opening of Al-Baqarah (Qalun 2:1-4) has page 2 to itself.
                if (surah.number == 2 && ayah.ayah == 5) {
                    m_paragraphs.append(paragraph);
                    paragraph.units.clear();
                }
                for (int w = 0; w < ayah.words.size(); ++w) {
                    const QalunWord& word = ayah.words[w];
                    Unit unit;
                    if (w == 0 && ayah.opensThumun)
                        append(unit, {ItemKind::HizbSign, &m_shaper.shape(u"\u06DE"_s), TextScale,
                                      surah.number, ayah.ayah});
                    append(unit, {ItemKind::Word, &m_shaper.shape(word.text), TextScale, surah.number,
                                  ayah.ayah, w + 1, word.hafsAyah, word.hafsWord});
                    if (w == ayah.words.size() - 1) {
                        if (ayah.sajda)
                            append(unit, {ItemKind::SajdaSign, &m_shaper.shape(u"\u06E9"_s), TextScale,
                                          surah.number, ayah.ayah});
                        append(unit, {ItemKind::AyahFrame,
                                      &m_shaper.shape(u"\u06DD"_s + arabicIndicNumber(ayah.ayah)),
                                      RoundelScale, surah.number, ayah.ayah});
                    }
                    paragraph.units.append(unit);
                }
            }
            m_paragraphs.append(paragraph);
        }
    }

    // Puts the middle of the ink of an average word on the line's centre.
    void measureBaseline()
    {
        double sum = 0;
        qint64 count = 0;
        for (const Paragraph& paragraph : m_paragraphs) {
            for (const Unit& unit : paragraph.units) {
                for (const Token& token : unit.tokens) {
                    if (token.kind != ItemKind::Word)
                        continue;
                    double top = 1e9;
                    double bottom = -1e9;
                    for (const ShapedGlyph& g : token.run->glyphs) {
                        const QRectF b = glyphBounds(g.glyph);
                        if (b.isEmpty())
                            continue;
                        top = std::min(top, b.top() + g.position.y());
                        bottom = std::max(bottom, b.bottom() + g.position.y());
                    }
                    if (top < bottom) {
                        sum += (top + bottom) / 2;
                        ++count;
                    }
                }
            }
        }
        m_baselineShift = count ? -sum / count : 0;
    }

    // The highest ink of any run of the text and basmala lines above its line's centre, and
    // the largest text size at which it stays below the baseline of the line above (pause
    // marks and high diacritics then never reach into the letters above them) and, on a
    // page's first line, on the page.
    void measureInk()
    {
        auto measure = [&](const Token& token) {
            double top = 1e18;
            for (const ShapedGlyph& g : token.run->glyphs) {
                const QRectF b = glyphBounds(g.glyph);
                if (!b.isEmpty())
                    top = std::min(top, (b.top() + g.position.y()) * m_factor[token.scale]);
            }
            // A roundel is centred on its line, below the tallest words.
            if (token.kind != ItemKind::AyahFrame && top < 1e18)
                m_inkAbove = std::max(m_inkAbove, -(top + m_baselineShift));
        };
        for (const Paragraph& paragraph : m_paragraphs) {
            for (const Unit& unit : paragraph.units) {
                for (const Token& token : unit.tokens)
                    measure(token);
            }
        }
        for (const QString& word : m_text.basmala)
            measure({ItemKind::Basmala, &m_shaper.shape(word), TextScale});
        const double belowLineAbove = (kLinePitch - kInkClearance) * m_upm / (m_inkAbove + m_baselineShift);
        const double firstLineRoom = (kPageHeight - kLinesPerPage * kLinePitch) / 2 + kLinePitch / 2;
        const double onThePage = (firstLineRoom - kInkClearance) * m_upm / m_inkAbove;
        m_inkLimitEm = std::min(belowLineAbove, onThePage);
    }

    QList<double> unitWidths(const Paragraph& paragraph) const
    {
        QList<double> widths;
        widths.reserve(paragraph.units.size());
        for (const Unit& unit : paragraph.units)
            widths.append(unit.width);
        return widths;
    }

    // The line width in design units of the text at size em.
    double lineWidthAt(double em, double lineWidth = kPageWidth - 2 * kPageMargin) const
    {
        return lineWidth * m_upm / em;
    }

    int greedyLines(const QList<double>& widths, double em) const
    {
        return int(greedyBreaks(widths, kWordGap * m_upm, lineWidthAt(em)).size());
    }

    // Text slots of a paragraph broken into the given lines at size em.
    QList<Slot> textSlots(const Paragraph& paragraph, const LineBreaks& lines, double em, double lineWidth) const
    {
        const QList<double> widths = unitWidths(paragraph);
        const double width = lineWidthAt(em, lineWidth);
        QList<Slot> lineSlots;
        for (int i = 0; i < lines.size(); ++i) {
            Slot slot{SlotKind::Text, paragraph.surah, &paragraph, lines[i].first, lines[i].second};
            slot.em = em;
            const bool last = i == lines.size() - 1;
            slot.centred = (slot.end - slot.first < 2) ||
                           (last && naturalWidth(widths, kWordGap * m_upm, slot.first, slot.end) < kJustifyFrom * width);
            lineSlots.append(slot);
        }
        return lineSlots;
    }

    static int headerSlots(int surah) { return surah == 2 ? 0 : surah == 9 ? 1 : 2; }

    // The largest text size at which pages 3..602 hold everything after page 2 with one text
    // size and no blank lines; each surah's own size is then chosen around it.
    double chooseTextSize() const
    {
        QList<QList<double>> widths;
        int fixedSlots = 0;
        for (int p = 2; p < m_paragraphs.size(); ++p) {
            widths.append(unitWidths(m_paragraphs[p]));
            fixedSlots += headerSlots(m_paragraphs[p].surah);
        }
        const int wanted = (kPageCount - 2) * kLinesPerPage - fixedSlots;
        auto linesAt = [&](double em) {
            int lines = 0;
            for (const QList<double>& w : widths)
                lines += greedyLines(w, em);
            return lines;
        };
        double lo = 120;
        double hi = 320;
        if (linesAt(lo) > wanted || linesAt(hi) <= wanted)
            throw std::runtime_error("no text size fills the pages");
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            (linesAt(mid) <= wanted ? lo : hi) = mid;
        }
        return std::floor(lo * 100) / 100;
    }

    // The largest size in hundredths within the allowed range at which the text takes at most
    // `lines` lines; the smallest allowed size when none does.
    double sizeForLines(const QList<double>& widths, int lines) const
    {
        int lo = int(std::lround(m_smallestEm * 100));
        int hi = int(std::lround(m_largestEm * 100));
        if (greedyLines(widths, lo / 100.0) > lines)
            return lo / 100.0;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (greedyLines(widths, mid / 100.0) <= lines)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo / 100.0;
    }

    // Everything after page 2, slot by slot from the first slot of page 3: each surah's header
    // on the page where the edition starts it. Each surah's text takes the number of lines of
    // the plan (`planSurahLines`), set at its own text size and with its lines balanced; a
    // surah ending just short of the next surah's page leaves blank lines.
    QList<Slot> anchoredFlow() const
    {
        const QList<int>& starts = editionSurahPages();
        QList<SurahLines> plan;
        QList<QList<double>> widths;
        for (int p = 2; p < m_paragraphs.size(); ++p) {
            const int surah = m_paragraphs[p].surah;
            widths.append(unitWidths(m_paragraphs[p]));
            SurahLines lines;
            lines.surah = surah;
            lines.page = surah == 2 ? 3 : starts[surah - 1];
            lines.headerSlots = headerSlots(surah);
            lines.fewest = greedyLines(widths.last(), m_smallestEm);
            lines.natural = greedyLines(widths.last(), m_layout->em);
            lines.most = std::max(lines.fewest, std::min(int(widths.last().size()),
                                                         int(std::floor(greedyLines(widths.last(), m_largestEm) *
                                                                        kMostLoosening))));
            plan.append(lines);
        }
        const QList<int> counts = planSurahLines(plan, kLinesPerPage, kPageCount, kMostBlankLines);
        QList<Slot> lineSlots;
        for (int i = 0; i < plan.size(); ++i) {
            const Paragraph& paragraph = m_paragraphs[i + 2];
            const int surah = paragraph.surah;
            const int pageStart = (plan[i].page - 3) * kLinesPerPage;
            while (lineSlots.size() < pageStart)
                lineSlots.append({SlotKind::Blank});
            if (surah != 2) {
                lineSlots.append({SlotKind::Header, surah});
                lineSlots.last().em = m_layout->em;
                if (surah != 9) {
                    lineSlots.append({SlotKind::Basmala, surah});
                    lineSlots.last().em = m_layout->em;
                }
            }
            const double em = sizeForLines(widths[i], counts[i]);
            const double lineWidth = lineWidthAt(em);
            const std::optional<LineBreaks> lines =
                balancedBreaks(widths[i], kWordGap * m_upm, lineWidth, counts[i], kLoneLastLineCost);
            lineSlots += textSlots(paragraph, lines ? *lines : greedyBreaks(widths[i], kWordGap * m_upm, lineWidth), em,
                                   kPageWidth - 2 * kPageMargin);
        }
        while (lineSlots.size() < (kPageCount - 2) * kLinesPerPage)
            lineSlots.append({SlotKind::Blank});
        return lineSlots;
    }

    double scale(int index) const { return m_layout->scales[index]; }

    // The index of a scale kind at a text size, added on first use.
    int scaleIndex(int kind, double em)
    {
        const qint64 key = qint64(kind) << 32 | qint64(std::lround(em * 100));
        auto it = m_scaleIndex.constFind(key);
        if (it == m_scaleIndex.constEnd()) {
            it = m_scaleIndex.insert(key, int(m_layout->scales.size()));
            m_layout->scales.append(m_factor[kind] * em / m_upm);
            m_layout->outlines.append(QHash<quint32, Outline>());
        }
        return *it;
    }

    const Outline& outline(int scaleIndex, quint32 glyph)
    {
        QHash<quint32, Outline>& cache = m_layout->outlines[scaleIndex];
        auto it = cache.find(glyph);
        if (it == cache.end())
            it = cache.insert(glyph, outlineOf(m_shaper.glyphPath(glyph), scale(scaleIndex)));
        return *it;
    }

    // Glyph items of a run whose left edge is at x and whose baseline is at y. A roundel run
    // gives two items: the frame and the digits.
    void placeRun(PageLayout& page, const Token& token, int line, double x, double y, double em)
    {
        const int index = scaleIndex(token.scale, em);
        const double s = scale(index);
        PrintedItem item;
        item.kind = token.kind;
        // Surah names are text ink: the ornament ink recedes into the paper in dark palettes.
        item.layer = token.kind == ItemKind::HizbSign    ? Layer::Mark
                     : token.kind == ItemKind::SajdaSign ? Layer::Sajda
                                                         : Layer::Text;
        item.line = line;
        item.surah = token.surah;
        item.ayah = token.ayah;
        item.word = token.word;
        item.hafsAyah = token.hafsAyah;
        item.hafsWord = token.hafsWord;
        item.scale = index;
        PrintedItem frame = item;
        frame.kind = ItemKind::AyahFrame;
        frame.layer = Layer::Gold;
        if (token.kind == ItemKind::AyahFrame)
            item.kind = ItemKind::AyahNumber;
        for (const ShapedGlyph& g : token.run->glyphs) {
            const IntPoint origin{int(std::lround(x + g.position.x() * s)), int(std::lround(y + g.position.y() * s))};
            PrintedItem& target = (token.kind == ItemKind::AyahFrame && g.glyph == m_frameGlyph) ? frame : item;
            target.glyphs.append({g.glyph, origin});
            target.ink.unite(outline(index, g.glyph).bounds.translated(origin.x, origin.y));
        }
        if (!frame.glyphs.isEmpty())
            page.items.append(frame);
        if (!item.glyphs.isEmpty())
            page.items.append(item);
    }

    // The baseline that puts the middle of a run's ink on y.
    double centredBaseline(const ShapedRun& run, int scaleIndex, double y, bool frameOnly = false)
    {
        double top = 1e18;
        double bottom = -1e18;
        for (const ShapedGlyph& g : run.glyphs) {
            if (frameOnly && g.glyph != m_frameGlyph)
                continue;
            const QRectF b = glyphBounds(g.glyph);
            top = std::min(top, b.top() + g.position.y());
            bottom = std::max(bottom, b.bottom() + g.position.y());
        }
        return y - (top + bottom) / 2 * scale(scaleIndex);
    }

    void placeTokens(PageLayout& page, int line, const QList<const Unit*>& units, double left, double right,
                     bool centred, double wordGap, double em)
    {
        const LineBox& box = page.lines[line];
        const double s = em / m_upm;
        double total = 0;
        for (const Unit* unit : units)
            total += unit->width * s;
        double gap = wordGap * em;
        double x = right;
        if (centred || units.size() < 2)
            x = (left + right) / 2 + (total + gap * (units.size() - 1)) / 2;
        else
            gap = (right - left - total) / (units.size() - 1);
        for (const Unit* unit : units) {
            for (int t = 0; t < unit->tokens.size(); ++t) {
                const Token& token = unit->tokens[t];
                const double width = tokenWidth(token) * s;
                const double baseline = token.kind == ItemKind::AyahFrame
                                            ? centredBaseline(*token.run, scaleIndex(RoundelScale, em), box.centre, true)
                                            : box.baseline;
                placeRun(page, token, line, x - width, baseline, em);
                x -= width + (t + 1 < unit->tokens.size() ? kInnerGap * em : 0);
            }
            x -= gap;
        }
    }

    LineBox& addLine(PageLayout& page, LineKind kind, int slot, int surah, double top, double left, double right,
                     double em)
    {
        LineBox box;
        box.kind = kind;
        box.slot = slot;
        box.surah = surah;
        box.centre = top + (slot + 0.5) * kLinePitch;
        box.baseline = box.centre + m_baselineShift * em / m_upm;
        box.left = left;
        box.right = right;
        page.lines.append(box);
        return page.lines.last();
    }

    void addOrnament(PageLayout& page, Layer layer, const QPainterPath& path, int line = -1)
    {
        PrintedItem item;
        item.kind = ItemKind::Ornament;
        item.layer = layer;
        item.line = line;
        item.shape = outlineOf(path, 1.0);
        item.ink = item.shape.bounds;
        page.items.append(item);
    }

    static QPainterPath ring(const QRectF& outer, double thickness, double radius)
    {
        QPainterPath path;
        path.addRoundedRect(outer, radius, radius);
        QPainterPath inner;
        const QRectF in = outer.adjusted(thickness, thickness, -thickness, -thickness);
        inner.addRoundedRect(in, std::max(0.0, radius - thickness), std::max(0.0, radius - thickness));
        path.addPath(inner.toReversed());
        return path;
    }

    static QPainterPath disc(QPointF centre, double radius)
    {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        return path;
    }

    static QPainterPath circleRing(QPointF centre, double radius, double thickness)
    {
        QPainterPath inner;
        inner.addEllipse(centre, radius - thickness, radius - thickness);
        QPainterPath path = disc(centre, radius);
        path.addPath(inner.toReversed());
        return path;
    }

    void placeHeader(PageLayout& page, int line)
    {
        const LineBox& box = page.lines[line];
        const double h = kBandHeight * kLinePitch;
        const QRectF band(box.left, box.centre - h / 2, box.right - box.left, h);
        // The band is gilded, so that it shows in every palette.
        addOrnament(page, Layer::Gold, ring(band, 14, 40), line);
        addOrnament(page, Layer::Gold, ring(band.adjusted(30, 30, -30, -30), 7, 18), line);
        for (double cx : {band.left() + 0.75 * h, band.right() - 0.75 * h}) {
            addOrnament(page, Layer::Gold, circleRing({cx, box.centre}, 0.34 * h, 9), line);
            addOrnament(page, Layer::Green, disc({cx, box.centre}, 0.22 * h), line);
        }
        const ShapedRun& name = m_shaper.shape(surahTitle(box.surah));
        const int nameScale = scaleIndex(NameScale, m_layout->em);
        const double width = name.advance * scale(nameScale);
        Token token{ItemKind::SurahName, &name, NameScale, box.surah};
        placeRun(page, token, line, (box.left + box.right) / 2 - width / 2,
                 centredBaseline(name, nameScale, box.centre), m_layout->em);
    }

    void placeBasmala(PageLayout& page, int line)
    {
        QList<Unit> units;
        for (int w = 0; w < m_text.basmala.size(); ++w) {
            Unit unit;
            append(unit, {ItemKind::Basmala, &m_shaper.shape(m_text.basmala[w]), TextScale, page.lines[line].surah,
                          0, w + 1});
            units.append(unit);
        }
        QList<const Unit*> pointers;
        for (const Unit& unit : units)
            pointers.append(&unit);
        placeTokens(page, line, pointers, page.lines[line].left, page.lines[line].right, true, kBasmalaGap,
                    m_layout->em);
    }

    void placeText(PageLayout& page, int line, const Slot& slot)
    {
        QList<const Unit*> units;
        for (int i = slot.first; i < slot.end; ++i)
            units.append(&slot.paragraph->units[i]);
        placeTokens(page, line, units, page.lines[line].left, page.lines[line].right, slot.centred, kWordGap,
                    slot.em);
    }

    void placeSlot(PageLayout& page, const Slot& slot, int index, double top, double left, double right)
    {
        const LineKind kind = slot.kind == SlotKind::Header    ? LineKind::Header
                              : slot.kind == SlotKind::Basmala ? LineKind::Basmala
                                                               : LineKind::Text;
        addLine(page, kind, index, slot.surah, top, left, right, kind == LineKind::Text ? slot.em : m_layout->em);
        const int line = int(page.lines.size()) - 1;
        if (kind == LineKind::Header)
            placeHeader(page, line);
        else if (kind == LineKind::Basmala)
            placeBasmala(page, line);
        else
            placeText(page, line, slot);
    }

    void placePage(int number, const QList<Slot>& lineSlots)
    {
        PageLayout page;
        page.number = number;
        page.width = kPageWidth;
        page.height = kPageHeight;
        const double top = (kPageHeight - kLinesPerPage * kLinePitch) / 2;
        for (int i = 0; i < lineSlots.size(); ++i) {
            if (lineSlots[i].kind != SlotKind::Blank)
                placeSlot(page, lineSlots[i], i, top, kPageMargin, kPageWidth - kPageMargin);
        }
        m_layout->pages.append(page);
    }

    void placeOpeningPage(int number, QList<Slot> lineSlots, const Paragraph& paragraph, double lineWidth)
    {
        const QList<double> widths = unitWidths(paragraph);
        const double em = m_layout->em;
        lineSlots += textSlots(paragraph, greedyBreaks(widths, kWordGap * m_upm, lineWidthAt(em, lineWidth)), em,
                               lineWidth);
        PageLayout page;
        page.number = number;
        page.width = kOpeningPageWidth;
        page.height = kOpeningPageHeight;
        const double top = std::round((kOpeningPageHeight - lineSlots.size() * kLinePitch) / 2);
        const double left = (kOpeningPageWidth - lineWidth) / 2;
        const double right = left + lineWidth;
        const QRectF block(left - 260, top - 200, lineWidth + 520, lineSlots.size() * kLinePitch + 400);
        addOrnament(page, Layer::Gold, ring(block.adjusted(-70, -70, 70, 70), 12, 120));
        addOrnament(page, Layer::Ornament, ring(block, 30, 90));
        addOrnament(page, Layer::Gold, ring(block.adjusted(50, 50, -50, -50), 8, 50));
        for (const QPointF& corner : {block.topLeft(), block.topRight(), block.bottomLeft(), block.bottomRight()}) {
            addOrnament(page, Layer::Gold, circleRing(corner, 95, 14));
            addOrnament(page, Layer::Green, disc(corner, 62));
        }
        for (int i = 0; i < lineSlots.size(); ++i)
            placeSlot(page, lineSlots[i], i, top, left, right);
        m_layout->pages.append(page);
    }
};

} // namespace

QRectF textBlockBox(const PageLayout& page)
{
    const double top = (kPageHeight - kLinesPerPage * kLinePitch) / 2;
    double left = kPageMargin, right = kPageWidth - kPageMargin;
    for (const LineBox& line : page.lines) {
        left = std::min(left, line.left);
        right = std::max(right, line.right);
    }
    return QRectF(QPointF(left, top), QPointF(right, top + kLinesPerPage * kLinePitch));
}

MushafLayout typesetMushaf(const QalunText& text, GlyphShaper& shaper)
{
    Typesetter typesetter(text, shaper);
    MushafLayout layout = typesetter.run();
    checkSurahStartPages(layout);
    if (layout.pages.size() != kPageCount)
        throw std::runtime_error("the layout has " + std::to_string(layout.pages.size()) + " pages");
    return layout;
}

} // namespace sq::sample_assets
