/*
 * Turns a list of span maps into either a plan of pieces for a row or one block of rich text. The
 * planning path flattens the spans one level and, when a name is among them, groups the text
 * between names into pieces. The rich text path takes spans that are already flat: it makes styled
 * runs of them, joins the runs into right-to-left HTML and, for the elided form, lays candidates
 * out in a text document to search for the longest cut that fits. Nothing is remembered between
 * calls.
 */
#include "core/print_labels/printed_names_line.h"

#include "core/print_labels/sura_name_font.h"

#include <QtGui/QFont>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>


namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The key decides, not its value, so a span with an empty text still counts as a text span.
bool isTextSpan(const QVariantMap& span)
{
    return span.contains(u"text"_s);
}

// Two checks are needed: the key may be absent, and a value that is present may not convert to a
// colour, which gives an invalid QColor.
QColor spanColor(const QVariantMap& span, const QColor& fallback)
{
    const QVariant c = span.value(u"color"_s);
    if (!c.isValid())
        return fallback;
    const QColor color = c.value<QColor>();
    return color.isValid() ? color : fallback;
}

// Both values go in with a single arg() call, so a "%1" inside the text is not taken for a
// placeholder. The text is escaped here but the style is not, so whoever builds a style has to
// keep double quotes out of it.
QString styled(const QString& text, const QString& style)
{
    return u"<span style=\"%1\">%2</span>"_s.arg(style, text.toHtmlEscaped());
}

// HexRgb leaves the alpha out: a half transparent black becomes #000000.
QString colorStyle(const QColor& color)
{
    return u"color:%1;"_s.arg(color.name(QColor::HexRgb));
}

// The family is escaped because the style ends up inside a double-quoted attribute. QFont reports
// -1 for the size unit it was not set in, so one of the two size branches applies. The string ends
// in a semicolon so that colorStyle can be appended.
QString fontStyle(const QFont& font)
{
    QString style = u"font-family:'%1';"_s.arg(font.family().toHtmlEscaped());
    if (font.pixelSize() > 0)
        style += u"font-size:%1px;"_s.arg(font.pixelSize());
    else if (font.pointSizeF() > 0)
        style += u"font-size:%1pt;"_s.arg(font.pointSizeF());
    style += u"font-weight:%1;"_s.arg(int(font.weight()));
    return style;
}

// The range check guards the list index. Surah 2 reads element 1; a number outside 1..114 leaves
// the word "سورة " alone.
QString nameText(const QString& kind, int number)
{
    if (kind == u"surah"_s)
        return u"سورة "_s + (number >= 1 && number <= 114 ? surahNamesVocalized()[number - 1] : QString());
    return u"الحزب "_s + SuraNameFont::digits(number);
}

} // namespace

bool isNameViewSpan(const QVariantMap& span)
{
    return span.contains(u"surah"_s) || span.contains(u"hizb"_s);
}

// A parent is replaced by its children just when it has no text, names nothing and has children;
// otherwise it is kept whole. The children are not flattened in turn, and they do not take over
// the parent's font or colour.
QVariantList flattenNameSpans(const QVariantList& spans)
{
    QVariantList flat;
    for (const QVariant& value : spans) {
        const QVariantMap span = value.toMap();
        const QVariantList children = span.value(u"children"_s).toList();
        if (span.value(u"text"_s).toString().isEmpty() && !isNameViewSpan(span) && !span.contains(u"juz"_s)
            && !children.isEmpty()) {
            // With a list as its argument, append adds the elements one by one, not the list as a
            // single element.
            flat.append(children);
        } else {
            flat.append(span);
        }
    }
    return flat;
}

// Text a, text b, a surah and text c give three pieces: text {a, b}, the surah, text {c}. A juz
// span is not a view span, so it travels with the text around it.
QVariantMap planPrintedNamesLine(const QVariantList& spans)
{
    const QVariantList flat = flattenNameSpans(spans);
    int views = 0;
    for (const QVariant& span : flat)
        views += isNameViewSpan(span.toMap()) ? 1 : 0;
    QVariantMap plan{{u"row"_s, views > 1}, {u"spans"_s, flat}};
    if (views == 0)
        return plan;
    QVariantList pieces;
    QVariantList pending;
    // Closes the text piece gathered so far. The empty check prevents blank pieces when the line
    // starts or ends with a name or two names meet.
    auto emitPending = [&] {
        if (pending.isEmpty())
            return;
        pieces.append(QVariantMap{{u"kind"_s, u"text"_s}, {u"spans"_s, pending}});
        pending.clear();
    };
    for (const QVariant& value : flat) {
        const QVariantMap span = value.toMap();
        if (!isNameViewSpan(span)) {
            pending.append(span);
            continue;
        }
        // The waiting text must go out before the name, or the pieces would lose the order of the
        // spans.
        emitPending();
        pieces.append(QVariantMap{{u"kind"_s, span.contains(u"surah"_s) ? u"surah"_s : u"hizb"_s}, {u"span"_s, span}});
    }
    // Text after the last name is still waiting when the loop ends.
    emitPending();
    plan.insert(u"pieces"_s, pieces);
    return plan;
}

// A colour also rules out plain text, since one plain string carries a single colour. An empty
// list counts as plain.
bool namesLineIsPlain(const QVariantList& flatSpans)
{
    for (const QVariant& value : flatSpans) {
        const QVariantMap span = value.toMap();
        if (!isTextSpan(span) || span.contains(u"font"_s) || span.contains(u"color"_s))
            return false;
    }
    return true;
}

QString namesLinePlainText(const QVariantList& flatSpans)
{
    QString text;
    for (const QVariant& value : flatSpans)
        text += value.toMap().value(u"text"_s).toString();
    return text;
}

namespace {

// One styled run of a rich line: its text as shown and its style.
struct StyledRun
{
    QString text;
    QString style;
};

// Gives one run per span, in order. A span's own colour wins over the line's; names and the juz
// label are written in the line's font, while a juz glyph and a text span with a font bring their
// own. A juz span without a size is taken as 16 before scaling.
QList<StyledRun> styledRuns(const QVariantList& flatSpans, const QColor& color)
{
    QList<StyledRun> runs;
    for (const QVariant& value : flatSpans) {
        const QVariantMap span = value.toMap();
        const QColor c = spanColor(span, color);
        if (span.contains(u"surah"_s) || span.contains(u"hizb"_s)) {
            const QString kind = span.contains(u"surah"_s) ? u"surah"_s : u"hizb"_s;
            runs.append({nameText(kind, span.value(kind).toInt()), colorStyle(c)});
        } else if (span.contains(u"juz"_s)) {
            const int juz = span.value(u"juz"_s).toInt();
            const double size = SuraNameFont::scaledSize(span.value(u"size"_s, 16.0).toDouble());
            if (SuraNameFont::juzFontAvailable())
                runs.append({SuraNameFont::juzGlyph(juz), fontStyle(SuraNameFont::juzFont(size)) + colorStyle(c)});
            else
                runs.append({SuraNameFont::juzLabel(juz), colorStyle(c)});
        } else {
            QString style = colorStyle(c);
            if (span.contains(u"font"_s))
                style += fontStyle(span.value(u"font"_s).value<QFont>());
            runs.append({span.value(u"text"_s).toString(), style});
        }
    }
    return runs;
}

// The runs' first `keep` characters (all of them when negative), with an ellipsis after a cut.
QString runsHtml(const QList<StyledRun>& runs, qsizetype keep = -1)
{
    // The budget in `left` runs across the runs: with keep 5 and runs of 3 and 4 characters, the
    // first is taken whole and the second gives 2.
    QString html = u"<div dir=\"rtl\">"_s;
    qsizetype left = keep;
    QString lastStyle;
    for (const StyledRun& run : runs) {
        if (keep >= 0 && left <= 0)
            break;
        const QString text = keep >= 0 ? run.text.left(left) : run.text;
        html += styled(text, run.style);
        lastStyle = run.style;
        if (keep >= 0)
            left -= text.size();
    }
    // The ellipsis takes the style of the last run shown, so it matches the text it follows. With
    // keep 0 no run is entered and it stands alone, unstyled.
    if (keep >= 0)
        html += styled(u"…"_s, lastStyle);
    html += u"</div>"_s;
    return html;
}

// The document margin is set to zero because the default margin would narrow the lines and raise
// the count. Lines are summed over the blocks, as HTML may produce more than one.
int lineCountOf(const QString& html, const QFont& font, double width)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    doc.setTextWidth(width);
    doc.setHtml(html);
    doc.size(); // lays the document out
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

} // namespace

QString namesLineRichText(const QVariantList& flatSpans, const QColor& color)
{
    return runsHtml(styledRuns(flatSpans, color));
}

// The uncut text is tried first, so an ellipsis appears just when something was cut. A width that
// is zero, negative or NaN, or a limit below one line, returns the whole text.
QString namesLineElidedRichText(const QVariantList& flatSpans, const QColor& color, const QFont& font, double width,
                                int maxLines)
{
    const QList<StyledRun> runs = styledRuns(flatSpans, color);
    const QString whole = runsHtml(runs);
    if (!(width > 0) || maxLines < 1 || lineCountOf(whole, font, width) <= maxLines)
        return whole;
    qsizetype total = 0;
    for (const StyledRun& run : runs)
        total += run.text.size();
    // The longest start of the line that fits with its ellipsis.
    qsizetype low = 0, high = total;
    // Binary search on the number of characters kept, relying on the line count not falling as
    // more is kept. Rounding mid up is what ends the loop: with low 4 and high 5 mid is 5, whereas
    // rounding down would give 4 and low = mid would repeat forever.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCountOf(runsHtml(runs, mid), font, width) <= maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    return runsHtml(runs, low);
}

} // namespace sq
