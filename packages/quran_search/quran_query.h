#pragma once

// A query typed in ordinary spelling, compiled into one tolerant pattern over the canonical
// search text: every alif form meets hamza and dagger-alif units, a hamza meets any seat, the
// article's doubled lam meets the print's single one, a final doubled yeh meets a single yeh,
// and the print's small letters may be skipped. Pure and thread-safe.

#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>
#include <utility>

namespace sq {

// The longest cleaned query: longer input is cut, so no pasted text builds a pattern PCRE2
// refuses or spends long on.
inline constexpr qsizetype kMaxQuranQueryLength = 256;

class QuranQuery
{
public:
    // None when the text cleans to nothing (or, for input no rule foresaw, when its pattern does
    // not compile: logged once, never used).
    static std::optional<QuranQuery> compile(const QString& text);

    // The cleaned query.
    const QString& text() const { return m_text; }
    // Case-sensitive, not multi-line, without Unicode properties.
    const QRegularExpression& pattern() const { return m_pattern; }
    bool isPhrase() const { return m_text.contains(u' '); }
    // Code units every match holds (the letters matched as written), in query order, once each.
    const QList<char16_t>& requiredUnits() const { return m_required; }

private:
    QuranQuery(QString text, QRegularExpression pattern, QList<char16_t> required)
        : m_text(std::move(text)), m_pattern(std::move(pattern)), m_required(std::move(required))
    {
    }

    QString m_text;
    QRegularExpression m_pattern;
    QList<char16_t> m_required;
};

enum class QuranMatchShape {
    wholeWord,
    partial,
};

// Marks and invisible signs removed, spaces trimmed and collapsed, Arabic-Indic digits written
// as Western ones; letters are left as typed. At most kMaxQuranQueryLength code units.
QString cleanQuranQuery(const QString& text);
// Two or more code units once cleaned and without spaces, or one Western digit.
bool isSearchableQuranQuery(const QString& text);

// Whether the match [start, end) of a canonical text stands as a whole word (after at most two
// proclitics and an optional article) or inside a longer word.
QuranMatchShape shapeOfMatch(QStringView canonical, qsizetype start, qsizetype end);
// The first whole-word match's shape, else the last match's; none without a non-empty match.
std::optional<QuranMatchShape> matchShapeIn(const QString& canonical, const QuranQuery& query);
// The query's matches in a printed text as (start, end) UTF-16 ranges of that text, in match
// order (they may touch or overlap); a trailing ayah number is never part of one.
QList<std::pair<qsizetype, qsizetype>> findQuranMatches(const QString& printed, const QuranQuery& query);

} // namespace sq
