#pragma once

// The facts column of the word study card as data the view lays out: the titled sections in
// their fixed order, each only when its condition holds, each a list of blocks (texts,
// dividers, chips, place rows, the tier chip, segment boxes, the rasm ayah, the pack row, the
// Hafs row). Every text is plain; the two composed texts (the root line, the typed ayah with
// its coloured word) are lists of segments that `composeStudyRichText` escapes.
//
// A block is a map with "type" and its fields; colours are named by role ("primary",
// "textPrimary", "textSecondary", "accent", "rasm", "relation", "tanzil") and resolved by the
// view through the palette. An action is a map with "kind" ("openAyah", "openRoot",
// "openChapter", "showTanzil", "openBookPage", "downloadPack") and its arguments.

#include "features/quran/word_study/word_study_facts.h"

#include <QtCore/QVariantList>

#include <functional>

namespace sq {

struct WordStudySectionInputs
{
    QList<SelectedWord> words;
    QList<int> positions; // in the page's word index, for the column's key
    WordInfoPackState pack;
    // The surah's Arabic name; the number as text when unknown.
    std::function<QString(int surah)> surahName;
};

struct WordStudyColumn
{
    QString key;           // "facts-…" with sections, "no-facts" without
    QVariantList sections; // each {title, glyph, blocks, kind}
    QString noFactsText;
};

WordStudyColumn buildWordStudyColumn(const WordFacts& facts, const WordStudySectionInputs& inputs);
// The column of a read that failed: no sections, the no-facts text.
WordStudyColumn failedWordStudyColumn(const WordStudySectionInputs& inputs);

// The tier chip's text, role and strength for a reading; empty text for no tier.
struct ReadingTierChipFacts
{
    QString text;
    bool quiet = false; // the khilaf tier's quiet colour
    bool strong = false;
};
ReadingTierChipFacts readingTierChipFacts(const WordReading& reading);

// The note rows shown for a reading: the word's, then the joined case's, emphasised first,
// at most six. Each {label, emphasised, text, joined}.
QVariantList readingNoteRows(const WordReading& reading);

// The pack row's text and whether it offers the download chip (else it shows progress).
QString packRowText(const WordInfoPackState& state);

// Segments ({text, accent: bool, bold: bool}) as rich text: every text escaped, accented
// segments in the colour (a "#rrggbb" name).
QString composeStudyRichText(const QVariantList& segments, const QString& accentColour);

} // namespace sq
