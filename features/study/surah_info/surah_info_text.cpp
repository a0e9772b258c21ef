/*
 * Breaks stored prose into sections, then blocks, then styled runs, using one set of compiled
 * patterns. surahInfoSections picks and trims the columns, readSurahInfoText classifies a section
 * line by line, and surahInfoRuns divides one block's text into quotations, citations and the
 * rest. The stages share no state besides the patterns, and each takes the output of the one
 * before.
 */
#include "features/study/surah_info/surah_info_text.h"

#include "core/numerals/numerals.h"

#include <QtCore/QRegularExpression>

#include <array>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Unicode white space, and any character but a line terminator: what the texts' own rules
// mean by "\s" and ".". Every pattern is anchored with \z, never $, which also matches
// before a final line feed.
QRegularExpression compile(const char* utf8, QRegularExpression::PatternOptions options = {})
{
    static const QString space = uR"([\t\n\x{0B}\f\r \x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}])"_s;
    static const QString line = uR"([^\n\r\x{2028}\x{2029}])"_s;
    QString pattern = QString::fromUtf8(utf8);
    // The replacement is itself a bracketed class, so a pattern must not write \s or \L inside
    // square brackets. \L is only a placeholder of this function and must be replaced before the
    // pattern is compiled.
    pattern.replace(u"\\s"_s, space);
    pattern.replace(u"\\L"_s, line);
    QRegularExpression re(pattern, options);
    // The check works in builds with assertions; elsewhere an invalid pattern simply matches
    // nothing.
    Q_ASSERT_X(re.isValid(), "surah information pattern", qPrintable(re.errorString()));
    re.optimize();
    return re;
}

struct Patterns
{
    // The capture is lazy so that a closing colon and the space before it stay out of the point's
    // text.
    QRegularExpression point = compile(R"re(^\*\s*(\L+?)\s*:?\s*\z)re");
    QRegularExpression reference = compile(R"re(^(ينظر|يُنظر|انظر|يراجع)\s*:)re");
    // One or two digits and a mark: "12) …" is an item, while "123. …" is not, because a third
    // digit stands where the mark is expected.
    QRegularExpression numbered = compile(R"re(^([0-9٠-٩]{1,2})\s*[.\-)]\s*(\L+)\z)re");
    QRegularExpression ordinal = compile(
        R"re(^(أولًا|أولاً|ثانيًا|ثانياً|ثالثًا|ثالثاً|رابعًا|رابعاً|خامسًا|خامساً|سادسًا|سادساً|سابعًا|سابعاً|ثامنًا|ثامناً|تاسعًا|تاسعاً|عاشرًا|عاشراً)\s*:\s*(\L+)\z)re");
    // The match takes in the space before the bracket and a full stop after it, so cutting at its
    // start removes the whole tail.
    QRegularExpression range = compile(R"re(\s*\(\s*([0-9٠-٩]{1,3})\s*-\s*([0-9٠-٩]{1,3})\s*\)\s*\.?\s*\z)re");
    QRegularExpression ends = compile(R"re([.:؛!؟»)\]"”]\s*\z)re");
    // Either opening bracket pairs with either closing one, and the lazy middle stops at the
    // nearest.
    QRegularExpression quote = compile(R"re([﴿{](.*?)[﴾}])re", QRegularExpression::DotMatchesEverythingOption);
    // Two forms: a verb of narration followed within 60 characters by a number in parentheses, as
    // in "رواه مسلم (804)", or a title in straight quotes with an optional author and such a
    // number. Guillemets and ornate brackets may not lie between, which keeps a match from running
    // through a quotation.
    QRegularExpression takhrij = compile(
        R"re((?:أخرجه|أخرجها|رواه)\s[^«»()﴿﴾]{1,60}?\(\s*[0-9٠-٩][0-9٠-٩ /،,\-]*\)\.?)re"
        R"re(|"[^"«»]{2,80}"\s*(?:ل[^()«»]{1,50})?\(\s*[0-9٠-٩][0-9٠-٩ /،,\-]*\)\.?)re");
};

const Patterns& patterns()
{
    // Compiled on the first call; the language makes this initialisation happen once even when
    // threads race for it.
    static const Patterns compiled;
    return compiled;
}

// A line of this length or more that ends with a range is prose quoting a range, not an item.
constexpr qsizetype kItemLineLimit = 140;

struct SectionRow
{
    const char16_t* title;
    const char16_t* label;
    int glyph;
    bool regular;
    // A pointer to member, so that one loop can read a different column for each row.
    std::optional<QString> SurahInfo::*column;
};

// Row order is display order. The view model recognises the introduction by its glyph, so no other
// row may use that one.
const std::array<SectionRow, 6> kSections{{
    {u"نبذة عن السورة", u"نبذة", kSurahInfoIntroGlyph, false, &SurahInfo::introduction},
    {u"أسماؤها", u"أسماؤها", 0xF02C, false, &SurahInfo::names},
    {u"مقاصدها", u"مقاصدها", 0xF140, false, &SurahInfo::purposes},
    {u"موضوعاتها", u"موضوعاتها", 0xF0CA, false, &SurahInfo::topics},
    {u"فضلها", u"فضلها", 0xF005, true, &SurahInfo::virtues},
    {u"من هدي النبي ﷺ فيها", u"هدي النبي ﷺ", 0xF0EB, true, &SurahInfo::prophetGuidance},
}};

void appendCitationSplit(QList<SurahInfoRun>& runs, const QString& stretch)
{
    if (stretch.isEmpty())
        return;
    qsizetype from = 0;
    auto it = patterns().takhrij.globalMatch(stretch);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Skips the empty stretch before a citation that opens the text or directly follows
        // another.
        if (match.capturedStart() > from)
            runs.append({SurahInfoRunKind::Plain, formatNumerals(stretch.mid(from, match.capturedStart() - from))});
        runs.append({SurahInfoRunKind::Citation, formatNumerals(match.captured())});
        from = match.capturedEnd();
    }
    if (from < stretch.size())
        runs.append({SurahInfoRunKind::Plain, formatNumerals(stretch.mid(from))});
}

} // namespace

QList<SurahInfoSection> surahInfoSections(const SurahInfo& info)
{
    QList<SurahInfoSection> sections;
    for (const SectionRow& row : kSections) {
        const std::optional<QString>& column = info.*row.column;
        if (!column)
            continue;
        const QString text = column->trimmed();
        if (text.isEmpty())
            continue;
        sections.append({QString::fromUtf16(row.title), QString::fromUtf16(row.label), row.glyph, row.regular, text});
    }
    return sections;
}

int surahInfoInt(const QString& digits)
{
    return toWesternNumerals(digits).toInt();
}

QList<SurahInfoBlock> readSurahInfoText(const QString& text)
{
    const Patterns& re = patterns();
    QList<SurahInfoBlock> blocks;
    // A blank line is skipped without closing the block above it, so that block's kind and last
    // characters alone decide whether the next line joins.
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // The first matching rule wins, so a starred line or a reference that ends with a range
        // does not become an item.
        if (const QRegularExpressionMatch point = re.point.match(line); point.hasMatch()) {
            blocks.append({SurahInfoBlockKind::Point, point.captured(1), {}, {}, {}});
            continue;
        }
        if (re.reference.match(line).hasMatch()) {
            blocks.append({SurahInfoBlockKind::Reference, line, {}, {}, {}});
            continue;
        }
        const QRegularExpressionMatch numbered = re.numbered.match(line);
        const QRegularExpressionMatch ordinal = numbered.hasMatch() ? QRegularExpressionMatch() : re.ordinal.match(line);
        const bool ranged = re.range.match(line).hasMatch();
        // A number or ordinal makes an item at any length; a range alone does so only below the
        // limit, so 139 units is an item and 140 is prose.
        if (!numbered.hasMatch() && !ordinal.hasMatch() && (!ranged || line.size() >= kItemLineLimit)) {
            SurahInfoBlock* last = blocks.isEmpty() ? nullptr : &blocks.last();
            // Prose continues a paragraph or an item that has no range yet; a point, a reference
            // or an item closed by its range takes no more lines.
            const bool joins = last
                && (last->kind == SurahInfoBlockKind::Paragraph || (last->kind == SurahInfoBlockKind::Item && !last->from))
                && !re.ends.match(last->text).hasMatch();
            if (joins)
                last->text += u' ' + line;
            else
                blocks.append({SurahInfoBlockKind::Paragraph, line, {}, {}, {}});
            continue;
        }
        SurahInfoBlock item{SurahInfoBlockKind::Item, line, {}, {}, {}};
        if (numbered.hasMatch()) {
            item.text = numbered.captured(2);
            // Going through an integer unifies the digits and drops leading zeros: "٠٣" becomes
            // "3".
            item.label = QString::number(surahInfoInt(numbered.captured(1)));
        } else if (ordinal.hasMatch()) {
            item.text = ordinal.captured(2);
            item.label = ordinal.captured(1);
        }
        // Matched again on the item's own text, because positions found in the full line would be
        // off by the removed label. "3- الدعوة (٢٥-٣٠)" ends as label 3, text "الدعوة", from 25,
        // to 30.
        if (const QRegularExpressionMatch range = re.range.match(item.text); range.hasMatch()) {
            item.from = surahInfoInt(range.captured(1));
            item.to = surahInfoInt(range.captured(2));
            item.text = item.text.left(range.capturedStart()).trimmed();
        }
        blocks.append(std::move(item));
    }
    return blocks;
}

QList<SurahInfoRun> surahInfoRuns(const QString& text)
{
    QList<SurahInfoRun> runs;
    qsizetype from = 0;
    auto it = patterns().quote.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        appendCitationSplit(runs, text.mid(from, match.capturedStart() - from));
        runs.append({SurahInfoRunKind::Quotation, u"﴿"_s + match.captured(1) + u"﴾"_s});
        from = match.capturedEnd();
    }
    // Also handles a text without quotations, where from is still 0 and the whole text goes
    // through the citation split.
    appendCitationSplit(runs, text.mid(from));
    return runs;
}

} // namespace sq
