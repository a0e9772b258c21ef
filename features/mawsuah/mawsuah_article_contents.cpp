/*
 * Looks up headings by their position in the article's heading offsets, for opening the text and
 * for listing its contents.
 */
#include "features/mawsuah/mawsuah_article_contents.h"

#include "core/numerals/numerals.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

namespace sq {

int mawsuahBlockForHeading(const MawsuahArticle* article, int headingIndex)
{
    // With offsets {2, 5}, index 1 gives block 5, while -1, 0 and 2 give block 0.
    if (!article || headingIndex <= 0 || headingIndex >= article->headingOffsets().size())
        return 0;
    return article->headingOffsets().at(headingIndex);
}

QList<MawsuahContentsEntry> mawsuahContentsEntries(const MawsuahArticle& article)
{
    QList<MawsuahContentsEntry> entries;
    const QList<int>& offsets = article.headingOffsets();
    entries.reserve(offsets.size());
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        const MawsuahBlock& block = article.blocks.at(offsets.at(i));
        // Numbers count from 1 though positions count from 0. A label that is present wins even
        // when empty.
        entries.append({formatNumerals(QString::number(i + 1)),
                        block.toc ? *block.toc : mawsuahPlainText(block.runs).trimmed()});
    }
    return entries;
}

} // namespace sq
