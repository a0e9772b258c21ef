#pragma once

// How a transmitted saying's text is drawn: its footnote markers ("[^n]", ASCII digits) and its
// Quran quotations (opened by "﴿" or "{", closed by "﴾" or "}", across line breaks, as short as
// possible), everything else plain. The pack's texts are downloaded, so every rule here takes
// any text. Also the section's heading rule and a note's line.

#include <QtGui/QColor>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct SayingRun
{
    enum class Kind { Plain, Quotation, Marker };
    Kind kind = Kind::Plain;
    // The span of the whole run in the text (a quotation's brackets and a marker's "[^…]"
    // included).
    qsizetype start = 0;
    qsizetype length = 0;
    // Plain: the text; a quotation: the words between its brackets; a marker: its digits.
    QString text;
    bool operator==(const SayingRun&) const = default;
};

// The runs in the order of the text, covering it with no gap and no empty plain run.
QList<SayingRun> sayingRuns(const QString& text);

// The section's heading line between "﴿" and "﴾": none for no words or a summary kind
// ("إجمال"); past 12 words, the first 8 and " …".
std::optional<QString> sayingHeading(const QString& words, const QString& kind);

// "(n) " in the shown numerals, "تعليق: " for a commentary, then the note's own text as it is.
QString sayingNoteLine(int n, const QString& text, bool commentary);

struct SayingTextStyle
{
    QString quranFamily;
    double quranPixelSize = 15.5;
    QColor quranColor;
    double markerPixelSize = 10.5;
    QColor markerColor;
};

// The saying as one rich-text paragraph: quotations as "﴿…﴾" in the Quran face, markers as
// "(n)" in the shown numerals at the top of the line, the rest escaped plain text. Rich text
// takes whole pixel sizes only.
QString sayingRichText(const QString& text, const SayingTextStyle& style);
// The plain reading of the same (markers as "(n)"), for accessibility and tests.
QString sayingPlainText(const QString& text);

} // namespace sq
