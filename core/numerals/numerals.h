#pragma once

// The one formatter every number shown to the user passes through, and its digit conversions.
// Western digits are U+0030..U+0039, Arabic-Indic digits U+0660..U+0669; Extended
// Arabic-Indic (Persian) digits U+06F0..U+06F9 are never converted.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

// Every Arabic-Indic digit becomes the Western digit of the same value; everything else
// (supplementary-plane characters included) is copied. Shares the input when it has none.
QString toWesternNumerals(const QString& text);

// The display form of a number's text: all digits Western, or all Arabic-Indic when the
// eastern-numerals switch is on. Callers pass the number already written as text.
QString formatNumerals(const QString& text);
// The same with the digit set given explicitly.
QString formatNumerals(const QString& text, bool eastern);

// The decimal form of n in Arabic-Indic digits, whatever the switch (a minus sign stays).
QString toArabicDigits(qint64 n);

// `NumeralString{text}.n()` reads as "text as a shown number".
struct NumeralString
{
    const QString& text;
    QString n() const { return formatNumerals(text); }
};

// The process-wide eastern-numerals switch that formatNumerals reads. The settings set it
// whenever "use_eastern_numerals" loads or changes; before that it is off (Western digits).
// Set it on the UI thread; it may be read from any thread.
void setNumeralsUseEastern(bool eastern);
bool numeralsUseEastern();

} // namespace sq
