/*
 * Cuts study notes into plain and quoted runs, renders those runs as escaped HTML spans, and
 * cleans, folds and compares study words. The patterns are function-local constants, compiled on
 * first use and shared by later calls. The same folding serves the word keys and the phrase
 * search, so a change in normalizeForMatch alters both.
 */
#include "features/quran/shared/reader_study_text.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/theme/app_text_styles.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace sq {

namespace {

const QRegularExpression& quotationPattern()
{
    // The lazy group stops at the first closing sign, and either opening sign pairs with either
    // closing one. Group 1 holds the inner text without the signs.
    static const QRegularExpression pattern(QStringLiteral("[\uFD3F{](.*?)[\uFD3E}]"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// \s as Unicode white space; digits written out, since \d would take every script's digits.
const QRegularExpression& numberedHeadingPattern()
{
    // Without the multiline option ^ matches only at the start of the text. At least one character
    // must follow the dash on its line, so "12 –" directly before a line break is no heading.
    static const QRegularExpression pattern(
        QStringLiteral("^[\\s\\n]*[\u0660-\u06690-9]+ *[-\u2013\u2014] *[^\\n]+\\n?"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& whiteSpaceRun()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString spanOf(const QString& text, const QString& family, double size, const QString& colour)
{
    // Escaping comes before the line breaks are replaced, or the <br/> would be escaped too. The
    // one arg call fills all places in a single pass, so a "%1" inside the note stays as written.
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; color:%3\">%4</span>")
        .arg(family.toHtmlEscaped(), QString::number(size), colour.toHtmlEscaped(),
             text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
}

} // namespace

QList<StudyTextSegment> buildWaqafatRichText(const QString& text)
{
    QList<StudyTextSegment> segments;
    qsizetype from = 0;
    auto it = quotationPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // No plain segment is made for an empty gap, so "{a}{b}" gives exactly two quotations.
        if (match.capturedStart() > from)
            segments.append({text.mid(from, match.capturedStart() - from), false});
        segments.append({QStringLiteral("\uFD3F") + match.captured(1) + QStringLiteral("\uFD3E"), true});
        from = match.capturedEnd();
    }
    if (from < text.size())
        segments.append({text.mid(from), false});
    // Only an empty text gets here, since other text leaves a quotation or a remainder.
    if (segments.isEmpty())
        segments.append({text, false});
    return segments;
}

QString waqafatStyledText(const QList<StudyTextSegment>& segments, const QString& plainColour,
                          const QString& quotationColour, double scale)
{
    // Only the family is taken from each style; the size is written into the span, where scale
    // applies.
    const QString book = AppTextStyles::bookText(14, 1.8).font().family();
    const QString hafs = AppTextStyles::hafsText(14.5, 400, 1.8).font().family();
    QString html;
    for (const StudyTextSegment& segment : segments)
        html += segment.quotation ? spanOf(segment.text, hafs, 14.5 * scale, quotationColour)
                                  : spanOf(segment.text, book, 14 * scale, plainColour);
    return html;
}

QString stripHtml(const QString& text)
{
    QString cleaned = cleanStudyText(text);
    const QRegularExpressionMatch heading = numberedHeadingPattern().match(cleaned);
    if (heading.hasMatch())
        cleaned.remove(heading.capturedStart(), heading.capturedLength());
    return cleaned.trimmed();
}

QString normalizeForMatch(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670)
            continue;
        switch (u) {
        case 0x0671: case 0x0625: case 0x0623: case 0x0622: out += QChar(0x0627); break;
        case 0x0629: out += QChar(0x0647); break;
        case 0x0649: out += QChar(0x064A); break;
        default: out += c;
        }
    }
    return out;
}

QString studyWordKey(const QString& word)
{
    // Tatweel goes first, so that white space it was shielding at the ends is trimmed as well.
    return normalizeForMatch(QString(word).remove(QChar(0x0640)).trimmed());
}

QString extractCommonPhrase(const QString& first, const QString& second)
{
    // The words of a stay unfolded for the result. An empty text splits into one empty word, so
    // two empty texts share a run of 1 and the first is returned.
    const QStringList a = first.split(whiteSpaceRun());
    const QStringList b = second.split(whiteSpaceRun());
    // Each word folded once: the comparisons are the same as folding at every step.
    QStringList na, nb;
    na.reserve(a.size());
    nb.reserve(b.size());
    for (const QString& w : a)
        na.append(normalizeForMatch(w));
    for (const QString& w : b)
        nb.append(normalizeForMatch(w));

    qsizetype best = 0;
    qsizetype bestStart = 0;
    for (qsizetype i = 0; i < na.size(); ++i) {
        for (qsizetype j = 0; j < nb.size(); ++j) {
            qsizetype k = 0;
            while (i + k < na.size() && j + k < nb.size() && na[i + k] == nb[j + k])
                ++k;
            // Strictly greater keeps the earliest start in the first text: for "a b c d" and "c d
            // a b" the run at 0 stays when the equal run at 2 is found.
            if (k > best) {
                best = k;
                bestStart = i;
            }
        }
    }
    if (best < 2)
        return first;
    return a.mid(bestStart, best).join(QLatin1Char(' '));
}

} // namespace sq
