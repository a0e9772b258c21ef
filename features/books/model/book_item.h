#pragma once

// One item of an endowment book read as one continuous text: a section's title as a chapter
// heading, a topic's title as a heading, one block of an article, or the start of a printed
// page of the source book. Closed: every reader of the items handles the four with std::visit.

#include "features/mawsuah/data/mawsuah_article.h"
#include "features/mawsuah/data/mawsuah_index.h"

#include <QtCore/QString>

#include <memory>
#include <variant>

namespace sq {

struct BookChapterItem
{
    std::shared_ptr<const MawsuahSection> section;
};

struct BookSectionTitleItem
{
    std::shared_ptr<const MawsuahTopicRef> topic;
};

struct BookBlockItem
{
    std::shared_ptr<const MawsuahArticle> article;
    int blockIndex = 0;

    const MawsuahBlock& block() const { return article->blocks[blockIndex]; }
};

struct BookPageItem
{
    int page = 0;
};

using BookItem = std::variant<BookChapterItem, BookSectionTitleItem, BookBlockItem, BookPageItem>;

// The key a reading position is stored under: "c:" + section id, "a:" + topic id,
// "b:" + article id + ":" + block index, "p:" + page, numbers in plain decimal. Keys stay
// valid as long as the collection's files do not change.
QString bookItemKey(const BookItem& item);

// The plain text of runs: texts, Quran quotations and citation labels in order, without
// separators; footnote markers give nothing.
QString bookRunsText(const MawsuahRuns& runs);
// A block's plain text as lines joined by "\n": its runs (when it has any), then one line
// per list item, then one line per table row with its cells joined by one space.
QString bookBlockText(const MawsuahBlock& block);

} // namespace sq
