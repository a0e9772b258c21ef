#pragma once

// Finding a quoted phrase among an ayah's words, and a word address given in the Hafs
// numbering turned into the edition's, for the printed views that show only some words.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace sq::printed {

// The words of a typed ayah or phrase: Arabic-Indic and extended digits removed, split at
// white space, empty words and the ornaments "۞", "﴿", "﴾" dropped.
QStringList phraseWords(const QString& text);

// The 1-based positions of the phrase's first occurrence among the text's words, compared
// after `normalize`; empty when it does not occur or has no words.
QList<int> phrasePositions(const QString& text, const QString& phrase,
                           const std::function<QString(const QString&)>& normalize);

// (ayah, word) in the edition's numbering for a word addressed in the Hafs numbering; only when
// the Hafs ayah is exactly one ayah of the edition and that ayah is exactly it again.
std::optional<std::pair<int, int>> mushafWordForHafs(int surah, int hafsAyah, int word);

} // namespace sq::printed
