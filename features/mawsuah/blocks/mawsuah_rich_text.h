#pragma once

// The styled right-to-left text of a list of runs: Quran quotations between ornate brackets in
// a Quran font, citations and footnote markers that can be tapped, and the occurrences of a
// folded book query marked. The value owns its table of tap targets; a view asks it what a
// tapped link stands for, so nothing outside the value keeps a handler of an older build.

#include "core/theme/app_text_styles.h"
#include "core/theme/mushaf_chrome.h"
#include "features/mawsuah/data/mawsuah_runs.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <variant>

namespace sq {

// What a tap on a target stands for: a citation, or a footnote by its number.
using MawsuahTapTarget = std::variant<MawsuahCitation, int>;

struct MawsuahRichPiece
{
    QString text;
    AppTextStyle style; // its colour is the piece's
    bool highlighted = false;
    int target = -1; // index in the value's targets, or none
};

class MawsuahRichText
{
public:
    QList<MawsuahRichPiece> pieces;
    QList<MawsuahTapTarget> targets;
    AppTextStyle base;
    // The mark behind a highlighted piece.
    QColor highlightColor;

    // The pieces as one right-to-left paragraph of rich text (HTML the text items read),
    // aligned "start", "justify" or "center"; targets are links "sq-tap:<index>".
    QString html(QStringView align = u"start") const;
    // The pieces' texts joined.
    QString plainText() const;
    // The target of a link of html(), or null.
    const MawsuahTapTarget* targetOf(QStringView link) const;
    // Where target i begins in plainText(), or -1.
    int targetOffset(int target) const;
};

struct MawsuahSpanInputs
{
    MushafChrome chrome;
    bool hafsScript = false;
    QString highlight; // folded; empty marks nothing
    double fontSize = 19;
    double lineHeight = 2;
    bool easternNumerals = false;
};

// The rich text of runs: text in the book style through highlightedSpan, Quran runs as
// bracket, text, bracket at fontSize + 3 in the Quran style with only the text searched,
// citation labels at 0.85 × size weight 600, footnote markers " n " at 0.7 × size weight 700.
MawsuahRichText buildMawsuahSpans(const MawsuahSpanInputs& inputs, const MawsuahRuns& runs);

// The text in the style, cut at the occurrences of the folded query (BookSearchText ranges);
// each occurrence is marked. No query or no occurrence: one piece.
QList<MawsuahRichPiece> highlightedSpan(const QString& text, const AppTextStyle& style,
                                        const QString& foldedQuery);

// The plain text of runs: text, Quran text without brackets and citation labels, footnote
// markers skipped, nothing between them, trimmed.
QString mawsuahPlainText(const MawsuahRuns& runs);

// A style with another size and weight.
AppTextStyle mawsuahStyleAt(const AppTextStyle& style, double size, int weight, QColor color);

} // namespace sq
