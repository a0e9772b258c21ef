#pragma once

// The study surfaces' text helpers: quoted Quran text inside a study note, the cleaning of
// study texts, the light word folding used to compare study words, and the longest run of
// words two ayahs share. Pure and thread-safe.

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

// One run of a study note: plain text, or a quotation (already inside "﴿" and "﴾").
struct StudyTextSegment
{
    QString text;
    bool quotation = false;
    bool operator==(const StudyTextSegment&) const = default;
};

// Quotations are "﴿" or "{", the shortest run (line breaks included), then "﴾" or "}"; each
// is shown between ornate parentheses. An empty text gives one empty plain segment.
QList<StudyTextSegment> buildWaqafatRichText(const QString& text);

// The segments as styled text for a rich text view: every run HTML-escaped, so markup in the
// note shows as its characters and loads nothing. Plain runs in the book font, quotations in
// the Quran font at 14.5 in `quotationColour`, both sizes times `scale`.
QString waqafatStyledText(const QList<StudyTextSegment>& segments, const QString& plainColour,
                          const QString& quotationColour, double scale = 1);

// cleanStudyText, then without a leading numbered heading line («٣ - عنوان»), trimmed.
QString stripHtml(const QString& text);

// Without tanwin, short vowels, shadda, sukun and the superscript alif; alef forms as alef,
// teh marbuta as heh, alef maksura as yeh. Nothing else changes.
QString normalizeForMatch(const QString& word);

// The key under which the word meanings of one word are grouped: without tatweel, trimmed,
// then normalizeForMatch. Empty for a word of tatweel and marks alone.
QString studyWordKey(const QString& word);

// The longest run (2 words or more) of words equal after normalizeForMatch, as written in
// the first text, joined by single spaces; among equal runs the earliest in the first text.
// The first text whole when they share no such run.
QString extractCommonPhrase(const QString& first, const QString& second);

} // namespace sq
