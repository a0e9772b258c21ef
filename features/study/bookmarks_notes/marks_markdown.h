#pragma once

// The shown marks as one Markdown text: a heading (with the colour filter's name), the count,
// then the marks by surah in Quran order, each with its ayah and page, the ayah quoted and the
// note as a paragraph. Apart from any view.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct MarkdownMark
{
    int surah = 0;
    QString surahName;
    int ayah = 0;
    // The typed ayah with its end number; may be empty.
    QString ayahText;
    std::optional<int> page;
    QString note;

    bool operator==(const MarkdownMark&) const = default;
};

// The text for `marks` (sorted by surah, then ayah, on a copy): "# العلامات" (" · " and the
// label when given), the count, a "## سورة" line per run of one surah, a bold head line per
// mark, its ayah without the trailing Arabic-Indic number as "> " lines, its trimmed note.
// Numbers go through the numerals; every line ends with a line feed, none with a carriage
// return.
QString marksMarkdown(const QList<MarkdownMark>& marks, const std::optional<QString>& label);

} // namespace sq
