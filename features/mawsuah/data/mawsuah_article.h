#pragma once

// One topic's article: its blocks in reading order (headings, paragraphs, quotes, poetry,
// cross-references, lists, tables) and its footnotes. Immutable once built and shared as a
// pointer to const.

#include "core/json/json_value.h"
#include "features/mawsuah/data/mawsuah_runs.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

enum class MawsuahBlockKind { heading, paragraph, quote, poetry, crossReference, list, table };

// "h", "p", "q", "v", "x", "l", "t"; none for any other tag.
std::optional<MawsuahBlockKind> mawsuahBlockKindFromTag(QStringView tag);

struct MawsuahBlock
{
    MawsuahBlockKind kind = MawsuahBlockKind::paragraph;
    int level = 0; // of a heading: 1 is the top
    MawsuahRuns runs;
    QList<QList<MawsuahRuns>> rows; // a table's rows of cells
    QList<MawsuahRuns> items;       // a list's items
    bool ordered = false;           // the items are numbered
    std::optional<QString> toc;     // a heading's label in the contents
    std::optional<int> page;        // the source book's printed page where the block begins

    // None when the kind tag is absent or unknown; throws MawsuahFormatError for a key of the
    // wrong type (a table row that is no array, among others).
    static std::optional<MawsuahBlock> fromJson(const JsonObject& object);
};

struct MawsuahNote
{
    int number = 0;
    MawsuahRuns runs;
};

class MawsuahArticle
{
public:
    int id = 0;
    QString title;
    QList<MawsuahBlock> blocks; // unknown kinds left out, numbered without gaps
    QList<MawsuahNote> notes;

    // The first note numbered n, or null.
    const MawsuahNote* note(int n) const;
    // The indexes in `blocks` of the level-1 headings, ascending: the i-th is the block of the
    // topic's i-th heading.
    const QList<int>& headingOffsets() const { return m_headingOffsets; }

    // Builds an article from the decoded file; throws MawsuahFormatError (the whole file
    // fails) where the format is broken.
    static std::shared_ptr<const MawsuahArticle> fromJson(const JsonValue& value);

private:
    QList<int> m_headingOffsets;
};

} // namespace sq
