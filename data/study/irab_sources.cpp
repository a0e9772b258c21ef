/*
 * Hands out one constant table of book labels, built on first use; its values are positional and
 * must follow the field order of IrabBookSources.
 */
#include "data/study/irab_sources.h"

namespace sq {

const IrabBookSources& irabBookSources()
{
    static const IrabBookSources sources{
        QStringLiteral("المجتبى"),
        QStringLiteral("أحمد بن محمد الخراط"),
        QStringLiteral("التبيان"),
        QStringLiteral("العكبري"),
        616,
        QStringLiteral("إعراب القرآن الكريم"),
        QStringLiteral("أحمد عبيد الدعاس وأحمد محمد حميدان وإسماعيل محمود القاسم"),
    };
    return sources;
}

} // namespace sq
