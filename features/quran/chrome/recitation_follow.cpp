/*
 * Works out the visible pages and the page a recited ayah should turn to, if it should turn at
 * all.
 */
#include "features/quran/chrome/recitation_follow.h"

namespace sq {

QSet<int> pagesInView(int page, bool twoPage)
{
    if (!twoPage)
        return {page};
    // Page 4 gives 3, so its spread is {3, 4}.
    const int odd = page % 2 != 0 ? page : page - 1;
    return {odd, odd + 1};
}

std::optional<int> recitationFollowPage(const QSet<int>& recited, const QSet<int>& inView,
                                        const std::optional<QSet<int>>& previous, int page)
{
    if (recited.intersects(inView))
        return std::nullopt;
    if (previous && !previous->intersects(inView))
        return std::nullopt;
    return page;
}

} // namespace sq
