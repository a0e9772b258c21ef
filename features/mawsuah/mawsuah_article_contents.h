#pragma once

// Where an article opens and what its contents sheet lists: both read the article's level-1
// headings (`MawsuahArticle::headingOffsets`), so the sheet's entry i opens heading i.

#include "features/mawsuah/data/mawsuah_article.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

// The block of level-1 heading `headingIndex` for 0 < index < count; otherwise (no article,
// the first heading, an index out of range) the first block, so introductory blocks before
// the first heading are never skipped.
int mawsuahBlockForHeading(const MawsuahArticle* article, int headingIndex);

struct MawsuahContentsEntry
{
    QString number; // i + 1 in the app's digits
    QString title;  // the heading's contents label, else its plain text
};

// One entry per level-1 heading, in order.
QList<MawsuahContentsEntry> mawsuahContentsEntries(const MawsuahArticle& article);

} // namespace sq
