#pragma once

// The part of a shared passage that belongs to one ayah: a passage that explains several ayahs
// together often marks where each ayah's commentary begins, with the ayah's number in braces
// ("{6}", "{٦ـ٧}") or by quoting the ayah's opening words between ornate parentheses. Pure and
// thread-safe.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// UTF-16 offsets into the passage, `end` excluded.
struct TafsirSpan
{
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const TafsirSpan&, const TafsirSpan&) = default;
};

// The span of `text` (a block's passage, trimmed) that explains `ayah` of the block covering
// first..last, found by the markers when the passage has any, else by the quoted openings of
// the ayahs' texts (`ayahTexts`, by the book's ayah numbers). None when the ayah lies outside
// first..last or no part is found.
std::optional<TafsirSpan> tafsirAyahSection(const QString& text, int ayah, const QHash<int, QString>& ayahTexts,
                                            int first, int last);

namespace tafsir_passage_internal {

// The folded words of an Arabic text: letter variants folded, marks and annotation signs
// dropped, split at everything outside the letters ء..ي.
QStringList words(const QString& text);
// Whether the quoted words open the ayah of `ayahWords`.
bool opens(const QStringList& quoteWords, const QStringList& ayahWords);
// The value of a run of ASCII or Arabic-Indic digits (saturating: a run too long for an int
// gives its largest value, which no ayah has).
int digits(QStringView run);

} // namespace tafsir_passage_internal

} // namespace sq
