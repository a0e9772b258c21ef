#pragma once

// The surah information texts cut into what the surah information view draws: the six
// titled sections of a record, in their fixed order, and each section's text as typed blocks
// (paragraphs, starred points, numbered or ordinal items with an optional trailing ayah range
// in Hafs numbering, see-also references), then a block's text as styled runs (plain text,
// hadith citations, Quran quotations). Pure; the patterns are compiled once per process.
//
// The texts are the database's free prose with a few line conventions, so the rules are
// line based: a hard line break inside running prose is joined back into its paragraph
// unless the line before ends a sentence. Lengths count UTF-16 units; white space is
// Unicode white space (QRegularExpression's \s is ASCII only, so the patterns spell it out).

#include "data/study/study_records.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct SurahInfoSection
{
    QString title;
    QString label;
    int glyph = 0;        // Font Awesome code point
    bool regular = false; // the regular (outlined) style, else solid
    QString text;         // trimmed, never empty

    bool operator==(const SurahInfoSection&) const = default;
};

// The present sections of a record, in order: introduction, names, purposes, topics,
// virtues, the Prophet's guidance; a blank column gives none.
QList<SurahInfoSection> surahInfoSections(const SurahInfo& info);
// The glyph of the introduction, which the view sets a little larger.
inline constexpr int kSurahInfoIntroGlyph = 0xF5DA;

enum class SurahInfoBlockKind { Paragraph, Point, Item, Reference };

struct SurahInfoBlock
{
    SurahInfoBlockKind kind = SurahInfoBlockKind::Paragraph;
    QString text;
    // Items only: the number in ASCII digits, or the ordinal word as written; none for an
    // item known only by its range.
    std::optional<QString> label;
    // Items only, both or neither: the trailing range, Hafs numbering.
    std::optional<int> from;
    std::optional<int> to;

    bool operator==(const SurahInfoBlock&) const = default;
};

QList<SurahInfoBlock> readSurahInfoText(const QString& text);

// ASCII or Arabic-Indic digits as an integer.
int surahInfoInt(const QString& digits);

enum class SurahInfoRunKind { Plain, Citation, Quotation };

struct SurahInfoRun
{
    SurahInfoRunKind kind = SurahInfoRunKind::Plain;
    QString text;

    bool operator==(const SurahInfoRun&) const = default;
};

// The runs of a block's text: every quotation between ornate brackets whatever brackets the
// source used, its digits as stored; the rest split into plain text and hadith citations,
// both through the numerals formatter. Empty stretches give no run.
QList<SurahInfoRun> surahInfoRuns(const QString& text);

} // namespace sq
