/*
 * Splits a saying into plain text, quotations and footnote markers, and renders these runs as rich
 * or plain text. sayingRuns() cuts at the markers first and hands each stretch between them to
 * appendQuoted(), which looks for quotations. Both renderers walk the same runs, so they agree on
 * what is a quotation or a marker.
 */
#include "features/study/sayings/saying_runs.h"

#include "core/numerals/numerals.h"

#include <QtCore/QRegularExpression>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression& markerPattern()
{
    // Matches a marker such as [^12] and captures only its digits.
    static const QRegularExpression pattern(u"\\[\\^([0-9]+)\\]"_s);
    return pattern;
}

const QRegularExpression& quotationPattern()
{
    // Accepts ornate brackets and braces alike. The lazy match ends at the first closing bracket,
    // so two quotations in a row stay apart, and a quotation may run over line breaks.
    static const QRegularExpression pattern(u"[﴿{](.*?)[﴾}]"_s, QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

void appendPlain(QList<SayingRun>& runs, const QString& text, qsizetype from, qsizetype to)
{
    // An empty stretch adds no run, so callers need not check for neighbouring matches.
    if (to > from)
        runs << SayingRun{SayingRun::Kind::Plain, from, to - from, text.mid(from, to - from)};
}

// Quotations and plain text of text[from, to).
void appendQuoted(QList<SayingRun>& runs, const QString& text, qsizetype from, qsizetype to)
{
    const QString part = text.mid(from, to - from);
    qsizetype at = 0;
    auto it = quotationPattern().globalMatch(part);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        appendPlain(runs, text, from + at, from + m.capturedStart());
        // The match counts from the start of the slice, so from is added: a match at 3 in a slice
        // starting at 10 gives 13. Start and length include the brackets, while the run's text
        // leaves them out.
        runs << SayingRun{SayingRun::Kind::Quotation, from + m.capturedStart(), m.capturedLength(), m.captured(1)};
        at = m.capturedEnd();
    }
    appendPlain(runs, text, from + at, to);
}

QString markerLabel(const QString& digits)
{
    return u"("_s + formatNumerals(digits) + u")"_s;
}

} // namespace

// The runs cover the text in order and without gaps. "a {b}[^1]" gives plain "a " at 0, quotation
// "b" at 2 with length 3, and marker "1" at 5 with length 4.
QList<SayingRun> sayingRuns(const QString& text)
{
    QList<SayingRun> runs;
    qsizetype at = 0;
    auto it = markerPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        appendQuoted(runs, text, at, m.capturedStart());
        runs << SayingRun{SayingRun::Kind::Marker, m.capturedStart(), m.capturedLength(), m.captured(1)};
        at = m.capturedEnd();
    }
    appendQuoted(runs, text, at, text.size());
    return runs;
}

std::optional<QString> sayingHeading(const QString& words, const QString& kind)
{
    if (words.isEmpty() || kind.contains(u"إجمال"_s))
        return std::nullopt;
    const QStringList pieces = words.split(u' ');
    // Up to 12 pieces stay whole; from 13 on only the first 8 are kept. Double spaces count as
    // well, since split() keeps empty pieces.
    if (pieces.size() > 12)
        return pieces.mid(0, 8).join(u' ') + u" …"_s;
    return words;
}

QString sayingNoteLine(int n, const QString& text, bool commentary)
{
    // Uses the same label as the marker inside the text, so a reader can match the two.
    return markerLabel(QString::number(n)) + u" "_s + (commentary ? u"تعليق: "_s : QString()) + text;
}

QString sayingRichText(const QString& text, const SayingTextStyle& style)
{
    const auto escaped = [](const QString& plain) {
        // Escaping has to come first, or the inserted line breaks would be escaped as well and
        // show up as text.
        return plain.toHtmlEscaped().replace(u'\n', u"<br/>"_s);
    };
    QString html;
    for (const SayingRun& run : sayingRuns(text)) {
        switch (run.kind) {
        case SayingRun::Kind::Plain:
            html += escaped(run.text);
            break;
        case SayingRun::Kind::Quotation:
            // All four values go into one arg() call, so a percent sign and digit in the quotation
            // are not taken for a placeholder. Quotations written with braces come out in ornate
            // brackets.
            html += u"<span style=\"font-family:'%1'; font-size:%2px; color:%3\">﴿%4﴾</span>"_s
                        .arg(style.quranFamily.toHtmlEscaped(), QString::number(qRound(style.quranPixelSize)),
                             style.quranColor.name(QColor::HexRgb), escaped(run.text));
            break;
        case SayingRun::Kind::Marker:
            html += u"<span style=\"font-size:%1px; font-weight:800; color:%2; vertical-align:top\">%3</span>"_s
                        .arg(QString::number(qRound(style.markerPixelSize)), style.markerColor.name(QColor::HexRgb),
                             markerLabel(run.text));
            break;
        }
    }
    return html;
}

QString sayingPlainText(const QString& text)
{
    QString plain;
    for (const SayingRun& run : sayingRuns(text)) {
        if (run.kind == SayingRun::Kind::Plain)
            plain += run.text;
        else if (run.kind == SayingRun::Kind::Quotation)
            plain += u"﴿"_s + run.text + u"﴾"_s;
        else
            plain += markerLabel(run.text);
    }
    return plain;
}

} // namespace sq
