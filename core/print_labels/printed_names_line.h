#pragma once

// The plan of a line that mixes text with printed name labels. A span is a map:
//   {text, font?, color?}        a text span (font and colour optional)
//   {children: [...]}            a text span with no text of its own: its children are
//                                taken in its place (one level deep)
//   {surah, size, color?}        the surah's printed name, inline (a view span)
//   {hizb, size, color?}         the hizb's printed name, inline (a view span)
//   {juz, size, color?}          the juz glyph, a text span in the juz font
// With more than one view span the line is one row of pieces (text runs and names) aligned
// on their baselines, scaled to fit. Without names it is one text of a few lines. A line with
// one name is laid out as a row too (its text runs do not wrap), since a text item cannot
// hold a drawn label inline.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>

namespace sq {

// Text spans inside an empty-text parent are lifted one level.
QVariantList flattenNameSpans(const QVariantList& spans);

bool isNameViewSpan(const QVariantMap& span);

// {row: bool (more than one name), spans: flat list, pieces: [{kind: "text", spans: [...]} |
// {kind: "surah" | "hizb", span: {...}}]}; pieces whenever there is a name.
QVariantMap planPrintedNamesLine(const QVariantList& spans);

// Whether a list of flat spans can be one plain text (no names, no juz glyph, no own fonts).
bool namesLineIsPlain(const QVariantList& flatSpans);
QString namesLinePlainText(const QVariantList& flatSpans);

// Flat spans without names as rich text, right to left, every text escaped: text spans in
// their fonts and colours, juz glyphs in the juz font (their label without it). A name span
// gives its text fallback.
QString namesLineRichText(const QVariantList& flatSpans, const QColor& color);
// The same rich text cut so that, laid out `width` wide in `font`, it takes at most
// `maxLines` lines, an ellipsis after the cut (rich text does not elide by itself).
QString namesLineElidedRichText(const QVariantList& flatSpans, const QColor& color, const QFont& font, double width,
                                int maxLines);

} // namespace sq
