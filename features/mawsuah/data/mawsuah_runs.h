#pragma once

// The pieces of a collection's text: plain text, a Quran quotation, an ayah citation (Hafs
// numbering, shown by its label) and a footnote marker. Closed: every reader of the runs
// handles the four with std::visit.

#include "core/json/json_value.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace sq {

struct MawsuahText
{
    QString text;
    friend bool operator==(const MawsuahText&, const MawsuahText&) = default;
};

struct MawsuahQuran
{
    QString text;
    friend bool operator==(const MawsuahQuran&, const MawsuahQuran&) = default;
};

struct MawsuahCitation
{
    int surah = 0;
    int ayah = 0; // Hafs numbering
    QString label;
    friend bool operator==(const MawsuahCitation&, const MawsuahCitation&) = default;
};

struct MawsuahFootnote
{
    int number = 0;
    friend bool operator==(const MawsuahFootnote&, const MawsuahFootnote&) = default;
};

using MawsuahRun = std::variant<MawsuahText, MawsuahQuran, MawsuahCitation, MawsuahFootnote>;
using MawsuahRuns = QList<MawsuahRun>;

// One run element: a non-empty string, or an array whose first element is "q", "a" or "f";
// none for every other element, which is left out. A "q", "a" or "f" array with a later
// element missing or of another type throws MawsuahFormatError.
std::optional<MawsuahRun> mawsuahRunFromJson(const JsonValue& value);
// A runs value: the runs of an array, left-out elements dropped; anything but an array is no
// runs at all.
MawsuahRuns mawsuahRunsFrom(const JsonValue& value);

} // namespace sq
