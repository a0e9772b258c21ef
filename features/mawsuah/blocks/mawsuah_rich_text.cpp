/*
 * Converts runs into styled pieces and a table of tap targets, and the pieces into HTML.
 * buildMawsuahSpans() gives each piece its complete style and, for a citation or footnote, the
 * index of its entry in the table. html() writes that index into a link and targetOf() reads it
 * back, so pieces and targets must stay together as built. Offsets are counted over the same
 * pieces, while mawsuahPlainText() works from the runs directly and yields a different text.
 */
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

#include "core/numerals/numerals.h"
#include "features/mawsuah/data/book_search_text.h"

namespace sq {

namespace {

// Written by html() and parsed by targetOf(), so both must use this one constant.
constexpr auto kLinkPrefix = u"sq-tap:";

QString cssColor(const QColor& color)
{
    // Alpha is written from 0 to 1 with three decimals, so 0.3 gives "0.300"; QString::number
    // ignores the locale and keeps the decimal point.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QString cssFamilies(const QFont& font)
{
    // Quotes inside a name are dropped, as one would end the quoted family early and spoil the
    // rest of the style.
    QStringList quoted;
    for (const QString& family : font.families())
        quoted.append(u'\'' + QString(family).remove(u'\'') + u'\'');
    return quoted.join(u',');
}

QString cssOf(const AppTextStyle& style)
{
    // pixelSize() is -1 for a font sized in points, so the styles used here must carry pixel
    // sizes.
    const QFont& font = style.font();
    return QStringLiteral("font-family:%1;font-size:%2px;font-weight:%3;color:%4")
        .arg(cssFamilies(font))
        .arg(font.pixelSize())
        .arg(int(font.weight()))
        .arg(cssColor(style.color()));
}

} // namespace

AppTextStyle mawsuahStyleAt(const AppTextStyle& style, double size, int weight, QColor color)
{
    QFont font = style.font();
    // Rounded to whole pixels and kept at 1 or more, since Qt refuses a pixel size of zero or
    // less. With a size of 19 a citation gets 0.85 × 19 = 16.15, so 16, and a footnote 0.7 × 19 =
    // 13.3, so 13.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    return {font, style.lineHeight(), color};
}

QString MawsuahRichText::html(QStringView align) const
{
    // Whatever isn't one of the two names, "start" included, becomes right, the side where
    // right-to-left lines begin.
    const QString alignment = align == u"justify" ? QStringLiteral("justify")
                              : align == u"center" ? QStringLiteral("center")
                                                   : QStringLiteral("right");
    QString out;
    out.reserve(256 + pieces.size() * 160);
    // A height in pixels is the least a line takes: a factor would multiply the font's own line
    // height, which the Quran fonts make twice the size already.
    out += QStringLiteral("<p dir=\"rtl\" align=\"%1\" style=\"margin:0;white-space:pre-wrap;line-height:%2px;%3\">")
               .arg(alignment)
               .arg(qRound(base.font().pixelSize() * base.lineHeight()))
               .arg(cssOf(base));
    for (const MawsuahRichPiece& piece : pieces) {
        QString css = cssOf(piece.style);
        if (piece.highlighted)
            css += QStringLiteral(";background-color:") + cssColor(highlightColor);
        // Escaped so that < or & in a book's text shows as itself. Below, css and text go into one
        // arg() call, which fills both places in one pass and takes no percent sign inside them
        // for a place.
        const QString text = piece.text.toHtmlEscaped();
        if (piece.target >= 0)
            out += QStringLiteral("<a href=\"%1%2\" style=\"text-decoration:none;%3\">%4</a>")
                       .arg(kLinkPrefix)
                       .arg(piece.target)
                       .arg(css, text);
        else
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(css, text);
    }
    out += QStringLiteral("</p>");
    return out;
}

QString MawsuahRichText::plainText() const
{
    QString out;
    for (const MawsuahRichPiece& piece : pieces)
        out += piece.text;
    return out;
}

const MawsuahTapTarget* MawsuahRichText::targetOf(QStringView link) const
{
    // A foreign link, a tail that isn't a number and an index outside the table all give null.
    // With two targets "sq-tap:1" finds the second and "sq-tap:2" nothing. The pointer leads into
    // targets and holds only while that list is unchanged.
    if (!link.startsWith(kLinkPrefix))
        return nullptr;
    bool ok = false;
    const int index = link.mid(qsizetype(std::char_traits<char16_t>::length(kLinkPrefix))).toInt(&ok);
    if (!ok || index < 0 || index >= targets.size())
        return nullptr;
    return &targets[index];
}

int MawsuahRichText::targetOffset(int target) const
{
    // Counts UTF-16 units, as QString does: a citation after a piece of 12 units begins at 12.
    int offset = 0;
    for (const MawsuahRichPiece& piece : pieces) {
        if (piece.target == target)
            return offset;
        offset += int(piece.text.size());
    }
    return -1;
}

QList<MawsuahRichPiece> highlightedSpan(const QString& text, const AppTextStyle& style,
                                        const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return {{text, style}};
    const auto ranges = BookSearchText(text).ranges(foldedQuery, qint32(text.size()));
    if (ranges.isEmpty())
        return {{text, style}};
    QList<MawsuahRichPiece> pieces;
    // Everything before at is already in pieces. The ranges must come in ascending order without
    // overlap, or text would repeat. In 10 characters the range 3 to 5 gives 0–3 plain, 3–5 marked
    // and 5–10 plain; a match at either end leaves no empty piece there.
    qint32 at = 0;
    for (const auto& [start, end] : ranges) {
        if (start > at)
            pieces.append({text.mid(at, start - at), style});
        pieces.append({text.mid(start, end - start), style, true});
        at = end;
    }
    if (at < text.size())
        pieces.append({text.mid(at), style});
    return pieces;
}

MawsuahRichText buildMawsuahSpans(const MawsuahSpanInputs& inputs, const MawsuahRuns& runs)
{
    const MushafChrome& chrome = inputs.chrome;
    const double size = inputs.fontSize;
    MawsuahRichText out;
    out.base = AppTextStyles::bookText(size, inputs.lineHeight).withColor(chrome.textPrimary());
    QColor mark = chrome.accent();
    mark.setAlphaF(0.3);
    out.highlightColor = mark;
    const QColor accentText = chrome.primary();
    const AppTextStyle quran =
        (inputs.hafsScript ? AppTextStyles::hafsText(size + 3, 400, inputs.lineHeight)
                           : AppTextStyles::quranText(size + 3, 400, inputs.lineHeight))
            .withColor(accentText);
    const AppTextStyle citation = mawsuahStyleAt(out.base, 0.85 * size, 600, accentText);
    const AppTextStyle footnote = mawsuahStyleAt(out.base, 0.7 * size, 700, accentText);

    for (const MawsuahRun& run : runs) {
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, MawsuahText>) {
                    out.pieces.append(highlightedSpan(r.text, out.base, inputs.highlight));
                } else if constexpr (std::is_same_v<R, MawsuahQuran>) {
                    // The brackets are pieces of their own, so they are never marked, yet they
                    // count in plainText() and in offsets.
                    out.pieces.append({QStringLiteral("\uFD3F"), quran});
                    out.pieces.append(highlightedSpan(r.text, quran, inputs.highlight));
                    out.pieces.append({QStringLiteral("\uFD3E"), quran});
                } else if constexpr (std::is_same_v<R, MawsuahCitation>) {
                    // The piece takes the table's size before the append, which is the index its
                    // target is about to get. Appending the target first would point the link one
                    // entry too far.
                    out.pieces.append({r.label, citation, false, int(out.targets.size())});
                    out.targets.append(r);
                } else {
                    const QString number = formatNumerals(QString::number(r.number), inputs.easternNumerals);
                    // The spaces belong to the marker's piece, so they are part of the link and of
                    // the offsets.
                    out.pieces.append({u' ' + number + u' ', footnote, false, int(out.targets.size())});
                    // The target keeps the number itself, so the digit set changes what is shown
                    // but not what a tap reports.
                    out.targets.append(r.number);
                }
            },
            run);
    }
    return out;
}

QString mawsuahPlainText(const MawsuahRuns& runs)
{
    QString out;
    for (const MawsuahRun& run : runs) {
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                // Unlike MawsuahRichText::plainText() this leaves out brackets and markers, so a
                // targetOffset() doesn't fit this text.
                if constexpr (std::is_same_v<R, MawsuahText> || std::is_same_v<R, MawsuahQuran>)
                    out += r.text;
                else if constexpr (std::is_same_v<R, MawsuahCitation>)
                    out += r.label;
            },
            run);
    }
    return out.trimmed();
}

} // namespace sq
