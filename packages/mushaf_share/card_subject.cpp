/*
 * Tells whether a card has something to show, and works out its header band's proportions.
 */
#include "packages/mushaf_share/card_subject.h"

namespace sq {

double MushafCardHeader::aspect() const
{
    // The box is normalised, so each side is scaled by its own page dimension first.
    const double height = box.height() * pageSize.height();
    return height > 0 ? box.width() * pageSize.width() / height : 0;
}

bool MushafCardSubject::isSet() const
{
    if (!inkMap || ayahIndex() == -1)
        return true;
    return text && !text->trimmed().isEmpty();
}

} // namespace sq
