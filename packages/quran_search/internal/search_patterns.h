#pragma once

// The fixed patterns of the search engine, each compiled once on first use and then shared
// read-only (a compiled QRegularExpression matches from any thread). Written for PCRE2 over
// UTF-16: `\A`/`\z` anchor the whole text (PCRE's `$` would also match before a final line
// break), and no pattern uses the Unicode-properties flag.

#include <QtCore/QRegularExpression>

namespace sq::search_patterns {

// Letters before an initial ha or yeh that keep its dagger alif: up to two proclitics or alifs.
const QRegularExpression& leadingHaYa();
// The stems whose dagger alif is a defective spelling, after optional proclitics and article.
const QRegularExpression& defectiveStems();
// A query word whose article is followed by a second lam: prefix, article, the lam, next letter.
const QRegularExpression& doubledLam();

// Compiles and optimises a pattern (callers of a pattern built from input check isValid()).
QRegularExpression compiledPattern(const QString& pattern, QRegularExpression::PatternOptions options = {});

} // namespace sq::search_patterns
