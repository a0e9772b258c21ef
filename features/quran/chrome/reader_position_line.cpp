/*
 * Turns surah, page, juz and hizb values into a line of text and printed names that fits a given
 * width. positionLineItems() builds the ordered items, fitPositionLine() decides how many to keep,
 * and the span and text builders render that same count, so the two outputs agree.
 * ReaderPositionLine holds the inputs and the style and runs this chain in refit() when an input,
 * the label revision or the numerals setting changes. While it is not live, refit() only marks the
 * line stale, and going live again does the postponed work.
 */
#include "features/quran/chrome/reader_position_line.h"

#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/print_labels/sura_name_font.h"
#include "features/quran/chrome/reader_chrome_layout.h"

#include <algorithm>

namespace sq {

namespace {

constexpr double kPositionLineFontSize = 11.5;
constexpr int kPositionLineWeight = 600;
constexpr double kPositionLineGlyphTarget = 11.0;

} // namespace

QList<PositionLineItem> positionLineItems(const PositionLineValues& values)
{
    using Kind = PositionLineItem::Kind;
    QList<PositionLineItem> items;
    items.reserve(4);
    const std::optional<int> surah = SuraNameFont::surahNumberOf(values.surahName);
    const std::optional<PrintLabel> surahLabel = surah ? MushafPrintLabels::surah(*surah) : std::nullopt;
    // The width must be positive because hasGlyph() tells a printed name from text by it. A
    // SurahName item of width 0 would be measured as text yet emitted as a name span.
    if (surahLabel && surahLabel->isValid() && surahLabel->bounds().width() > 0) {
        // Surah numbers start at 1 and the list at 0, so surah 1 reads index 0.
        items.append({Kind::SurahName, *surah, QStringLiteral("سورة ") + surahNamesVocalized().value(*surah - 1),
                      surahLabel->bounds().width()});
    } else if (!values.surahName.isEmpty()) {
        // A name that matches no surah is still shown as given, with number 0.
        items.append({Kind::SurahText, surah.value_or(0), QStringLiteral("سورة ") + values.surahName, 0});
    }
    // Added without a condition, unlike the other items, so the list is never empty and a fitted
    // line has at least one item.
    items.append({Kind::Page, values.page, QStringLiteral("صفحة ") + formatNumerals(QString::number(values.page)), 0});
    if (values.juz > 0)
        items.append({Kind::Juz, values.juz, SuraNameFont::juzLabel(values.juz), 0});
    if (values.hizb > 0) {
        const std::optional<PrintLabel> hizbLabel = MushafPrintLabels::hizb(values.hizb);
        const QString text = QStringLiteral("الحزب ") + formatNumerals(QString::number(values.hizb));
        if (hizbLabel && hizbLabel->isValid() && hizbLabel->bounds().width() > 0)
            items.append({Kind::HizbName, values.hizb, text, SuraNameFont::kHizbScale * hizbLabel->bounds().width()});
        else
            items.append({Kind::HizbText, values.hizb, text, 0});
    }
    return items;
}

double positionLineGlyphSize(double textScale)
{
    // At scale 1.1 the size is 10, which the text scale brings back to 11. Scales below 1 count as
    // 1 here, so the size never exceeds 11.
    return kPositionLineGlyphTarget / std::max(1.0, std::min(textScale, kPositionLineMaxTextScale));
}

PositionLineStyle PositionLineStyle::forTextScale(double systemTextScale)
{
    // Zero or a negative scale counts as 1. A positive scale has no lower limit, so 0.8 does
    // shrink the text.
    const double textScale = std::min(systemTextScale > 0 ? systemTextScale : 1.0, kPositionLineMaxTextScale);
    const double glyphSize = positionLineGlyphSize(systemTextScale);
    const QFont font = ReaderChromeLayout::chromeFont(kPositionLineFontSize, kPositionLineWeight);
    const bool juzGlyphs = SuraNameFont::juzFontAvailable();
    // QFontMetricsF has no default constructor, so the chrome font stands in when there is no juz
    // font; juzGlyphs then keeps positionLineWidth() from measuring a glyph with it.
    const QFont juzFont = juzGlyphs ? SuraNameFont::juzFont(glyphSize) : font;
    return {
        font,
        QFontMetricsF(font),
        textScale,
        glyphSize,
        std::min(textScale, SuraNameFont::kMaxTextScale) * glyphSize / SuraNameFont::kLabelUnitsPerSize,
        juzGlyphs,
        juzFont,
        QFontMetricsF(juzFont),
    };
}

double positionLineWidth(const QList<PositionLineItem>& items, int n, const PositionLineStyle& style)
{
    n = std::clamp(n, 0, int(items.size()));
    double width = 0;
    QString run;
    // Neighbouring texts and separators are measured as one string, because shaping and kerning
    // can make its advance differ from the sum of its parts. For a printed surah followed by page
    // and hizb texts, the glyph is added first, then everything after it as a single run.
    const auto flush = [&] {
        if (!run.isEmpty())
            width += style.metrics.horizontalAdvance(run) * style.textScale;
        run.clear();
    };
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            run += kPositionLineSeparator;
        const PositionLineItem& item = items[i];
        if (item.hasGlyph()) {
            // The run ends before a glyph; otherwise the texts on either side of it would be
            // measured as if they touched.
            flush();
            width += item.glyphWidth * style.glyphScale;
        } else if (item.kind == PositionLineItem::Kind::Juz && style.juzGlyphs) {
            flush();
            width += style.juzMetrics.horizontalAdvance(SuraNameFont::juzGlyph(item.number)) * style.textScale;
        } else {
            run += item.text;
        }
    }
    flush();
    return width;
}

int fitPositionLine(const QList<PositionLineItem>& items, const PositionLineStyle& style, double width)
{
    int n = int(items.size());
    // Each try measures the line again from the start, since dropping an item also changes the
    // text run it belonged to. The loop stops at one item even if that is too wide, so a width of
    // 0 still shows the first item; an empty list gives 0.
    while (n > 1 && positionLineWidth(items, n, style) > width)
        --n;
    return n;
}

int positionLineGlyphCount(const QList<PositionLineItem>& items, int n)
{
    // Clamped so that begin() + n stays inside the list.
    n = std::clamp(n, 0, int(items.size()));
    return int(std::count_if(items.begin(), items.begin() + n, [](const PositionLineItem& item) {
        return item.hasGlyph();
    }));
}

QVariantList positionLineSpans(const QList<PositionLineItem>& items, int n, double glyphSize, const QColor& color)
{
    using Kind = PositionLineItem::Kind;
    n = std::clamp(n, 0, int(items.size()));
    QVariantList spans;
    for (int i = 0; i < n; ++i) {
        // Separators are spans of their own, so four items give seven spans.
        if (i > 0)
            spans.append(QVariantMap{{QStringLiteral("text"), kPositionLineSeparator}});
        const PositionLineItem& item = items[i];
        switch (item.kind) {
        case Kind::SurahName:
            spans.append(QVariantMap{{QStringLiteral("surah"), item.number},
                                     {QStringLiteral("size"), glyphSize},
                                     {QStringLiteral("color"), color}});
            break;
        case Kind::HizbName:
            spans.append(QVariantMap{{QStringLiteral("hizb"), item.number},
                                     {QStringLiteral("size"), glyphSize},
                                     {QStringLiteral("color"), color}});
            break;
        case Kind::Juz:
            spans.append(QVariantMap{{QStringLiteral("juz"), item.number},
                                     {QStringLiteral("size"), glyphSize},
                                     {QStringLiteral("color"), color}});
            break;
        // Page, SurahText and HizbText arrive here; their spans carry no size or colour.
        default:
            spans.append(QVariantMap{{QStringLiteral("text"), item.text}});
            break;
        }
    }
    return spans;
}

QString positionLineText(const QList<PositionLineItem>& items, int n)
{
    n = std::clamp(n, 0, int(items.size()));
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << items[i].text;
    return texts.join(kPositionLineSeparator);
}

// Members are initialised in declaration order, so m_textScale must stay declared before m_style,
// which is built from it.
ReaderPositionLine::ReaderPositionLine(QObject* parent)
    : QObject(parent)
    , m_textScale(bodyTextFactor())
    , m_style(PositionLineStyle::forTextScale(m_textScale))
{
    connect(MushafPrintLabels::instance(), &MushafPrintLabels::revisionChanged, this, &ReaderPositionLine::refit);
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &ReaderPositionLine::refit);
    refit();
}

// The early return leaves the setter itself, so an equal value neither signals nor fits again. The
// member is stored before the signal, so handlers read the new input, while the fitted line may
// still be the old one until refit() has run. Each setter's parameter must be called value.
#define SQ_POSITION_LINE_SETTER(Name, member)                                                                          \
    if (member == value)                                                                                               \
        return;                                                                                                        \
    member = value;                                                                                                    \
    emit inputsChanged();                                                                                              \
    refit();

void ReaderPositionLine::setSurahName(const QString& value) { SQ_POSITION_LINE_SETTER(surahName, m_values.surahName) }
void ReaderPositionLine::setPage(int value) { SQ_POSITION_LINE_SETTER(page, m_values.page) }
void ReaderPositionLine::setJuz(int value) { SQ_POSITION_LINE_SETTER(juz, m_values.juz) }
void ReaderPositionLine::setHizb(int value) { SQ_POSITION_LINE_SETTER(hizb, m_values.hizb) }
void ReaderPositionLine::setAvailableWidth(double value) { SQ_POSITION_LINE_SETTER(availableWidth, m_width) }
void ReaderPositionLine::setColor(const QColor& value) { SQ_POSITION_LINE_SETTER(color, m_color) }

#undef SQ_POSITION_LINE_SETTER

void ReaderPositionLine::setTextScale(double scale)
{
    if (m_textScale == scale)
        return;
    m_textScale = scale;
    // The style is rebuilt before refit(), which measures with it; this extra step is why the
    // setter is written out.
    m_style = PositionLineStyle::forTextScale(scale);
    emit inputsChanged();
    refit();
}

void ReaderPositionLine::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
    // Hiding and showing the line with no change in between costs no layout.
    if (m_live && m_stale)
        refit();
}

void ReaderPositionLine::refit()
{
    // Three pages turned while hidden mark the line stale once and cost one fit when it goes live,
    // with the last values.
    if (!m_live) {
        setStale(true);
        return;
    }
    const QList<PositionLineItem> items = positionLineItems(m_values);
    const int shown = fitPositionLine(items, m_style, m_width);
    m_shown = shown;
    m_spans = positionLineSpans(items, shown, m_style.glyphSize, m_color);
    m_text = positionLineText(items, shown);
    // One printed name among the shown items sets hasNames but not namesLine; two set both.
    m_namesLine = positionLineGlyphCount(items, shown) > 1;
    m_hasNames = std::any_of(items.begin(), items.begin() + shown, [](const PositionLineItem& item) {
        return item.hasGlyph();
    });
    // Stale is cleared last, so whoever reacts to staleChanged already finds the new line.
    emit lineChanged();
    setStale(false);
}

void ReaderPositionLine::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    emit staleChanged();
}

} // namespace sq
