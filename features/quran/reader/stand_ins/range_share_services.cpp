/*
 * Records shared cards in one list for the whole process, in call order, and reports success at
 * once. Asking for a passage subject gives a future that already holds an error, which surfaces
 * when the caller takes the result.
 */
#include "features/quran/reader/stand_ins/range_share_services.h"

#include <stdexcept>

namespace sq {

namespace {

QList<PassageCard>& cards()
{
    static QList<PassageCard> list;
    return list;
}

} // namespace

QFuture<std::optional<PassageSubject>> PassageCardExport::passageSubject(const QString&, int, int, int)
{
    return QtFuture::makeExceptionalFuture<std::optional<PassageSubject>>(
        std::make_exception_ptr(std::runtime_error("page export not built")));
}

QFuture<void> PassageCardExport::shareCard(const PassageCard& card)
{
    cards().append(card);
    return QtFuture::makeReadyFuture();
}

const QList<PassageCard>& PassageCardExport::sharedForTesting()
{
    return cards();
}

void PassageCardExport::resetForTesting()
{
    cards().clear();
}

} // namespace sq
