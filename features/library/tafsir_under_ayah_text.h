#pragma once

// The typed text of an ayah in the tafsir under the ayahs: the print's own text of al-Ghafir
// 53..58, which the text database words otherwise, and the split of a text into its words and
// its trailing Arabic-Indic number (drawn in the accent).

#include <QtCore/QString>

#include <optional>

namespace sq {

// Al-Ghafir 53..58 as printed; none for every other ayah.
std::optional<QString> tafsirUnderOverrideText(int surah, int ayah);

struct TafsirUnderAyahSpan
{
    QString body; // the trimmed text, or its words before the number followed by one space
    QString number; // the trailing Arabic-Indic digits; empty without them
    friend bool operator==(const TafsirUnderAyahSpan&, const TafsirUnderAyahSpan&) = default;
};

TafsirUnderAyahSpan tafsirUnderAyahSpan(const QString& text);

} // namespace sq
