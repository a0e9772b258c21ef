/*
 * Splits a title into pieces around the folded query and turns them into rich text only when some
 * piece matches.
 */
#include "features/books/awqaf_book_title_marks.h"

#include "core/theme/app_text_styles.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

#include <algorithm>

namespace sq {

AwqafBookTitleMarks::AwqafBookTitleMarks(QObject* parent)
    : QObject(parent)
{
}

bool AwqafBookTitleMarks::marked() const
{
    if (m_highlight.isEmpty())
        return false;
    // Only the highlighted flags are read here, so a default style is enough; html() splits again
    // with the real one.
    const QList<MawsuahRichPiece> pieces = highlightedSpan(m_text, AppTextStyle(), m_highlight);
    return std::any_of(pieces.begin(), pieces.end(), [](const MawsuahRichPiece& p) { return p.highlighted; });
}

QString AwqafBookTitleMarks::html() const
{
    if (!marked())
        return {};
    MawsuahRichText text;
    text.base =
        mawsuahStyleAt(AppTextStyles::bookText(m_fontSize, m_lineHeight), m_fontSize, m_weight, m_color);
    text.highlightColor = m_accent;
    // This sets the alpha outright, replacing whatever alpha the accent had.
    text.highlightColor.setAlphaF(0.3);
    text.pieces = highlightedSpan(m_text, text.base, m_highlight);
    return text.html(m_align);
}

} // namespace sq
