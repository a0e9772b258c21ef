/*
 * Builds the whole Markdown text in one pass over a sorted copy of the marks, appending line by
 * line. Sorting first brings the marks of a surah together, so comparing each mark with the one
 * before is enough to place the headings. Empty ayah texts and notes leave no trace in the output.
 */
#include "features/study/bookmarks_notes/marks_markdown.h"

#include "core/numerals/numerals.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The ayah-end number of the typed text. `\z` and not `$`: `$` also matches before a final
// line feed, which would take a number that does not end the text.
const QRegularExpression& trailingNumber()
{
    // Takes both the Arabic-Indic and the extended digits, with the white space around them;
    // Western digits do not match and stay in the text.
    static const QRegularExpression pattern(u"\\s*[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]+\\s*\\z"_s);
    return pattern;
}

QString markNumber(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

QString marksMarkdown(const QList<MarkdownMark>& marks, const std::optional<QString>& label)
{
    QList<MarkdownMark> sorted = marks;
    // Marks on 18:10, 2:286 and 2:255 come out as 2:255, 2:286, 18:10, under two surah headings.
    std::sort(sorted.begin(), sorted.end(), [](const MarkdownMark& a, const MarkdownMark& b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });

    QString out;
    const auto line = [&out](const QString& text) {
        out += text;
        out += u'\n';
    };
    line(label ? u"# العلامات · "_s + *label : u"# العلامات"_s);
    line({});
    line(u"عدد العلامات: "_s + markNumber(int(sorted.size())));
    int previousSurah = 0;
    // Needed because previousSurah starts at 0: a first mark whose surah is 0 would otherwise get
    // no heading.
    bool first = true;
    for (const MarkdownMark& mark : sorted) {
        if (first || mark.surah != previousSurah) {
            line({});
            line(u"## سورة "_s + mark.surahName);
        }
        first = false;
        previousSurah = mark.surah;

        line({});
        QString head = u"**الآية "_s + markNumber(mark.ayah);
        if (mark.page)
            head += u" · صفحة "_s + markNumber(*mark.page);
        line(head + u"**"_s);

        QString ayah = mark.ayahText;
        const QRegularExpressionMatch end = trailingNumber().match(ayah);
        if (end.hasMatch())
            ayah.remove(end.capturedStart(), end.capturedLength());
        ayah = ayah.trimmed();
        // A text that was only its end number is empty by now and gets no quote.
        if (!ayah.isEmpty()) {
            line({});
            for (const QString& piece : ayah.split(u'\n'))
                line(u"> "_s + piece.trimmed());
        }

        const QString note = mark.note.trimmed();
        if (!note.isEmpty()) {
            // Without this blank line Markdown would read the note as a continuation of the quote
            // above it.
            line({});
            QString plain = note;
            // Turns CRLF into a plain line feed; the note's own line breaks stay.
            plain.remove(u'\r');
            line(plain);
        }
    }
    return out;
}

} // namespace sq
