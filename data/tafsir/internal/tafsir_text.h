#pragma once

// What the tafsir functions mean by white space, and the text form their patterns run over.

#include <QtCore/QString>

namespace sq::tafsir_text {

// The white space of the documents' writers: the ASCII spaces and the Unicode ones (no-break,
// thin, ideographic, the byte-order mark...). PCRE's \s without Unicode mode takes only the
// ASCII ones, so the patterns spell the class out.
inline constexpr auto kSpaceClass =
    u"[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]";

bool isSpace(QChar c);
// Without the white space at either end (the same set as kSpaceClass).
QString trimmed(const QString& text);
bool isBlank(const QString& text);

// The text with each lone surrogate replaced by U+FFFD: the same length and offsets, and valid
// UTF-16, which the pattern engine requires of what it searches.
QString matchable(const QString& text);

} // namespace sq::tafsir_text
