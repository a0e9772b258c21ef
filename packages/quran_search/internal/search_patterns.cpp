/*
 * Holds each fixed pattern as a function-local static, so its first caller compiles it through
 * compiledPattern and concurrent first calls wait for that one initialisation.
 */
#include "packages/quran_search/internal/search_patterns.h"

namespace sq::search_patterns {

using namespace Qt::StringLiterals;

QRegularExpression compiledPattern(const QString& pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression re(pattern, options);
    re.optimize();
    return re;
}

const QRegularExpression& leadingHaYa()
{
    static const QRegularExpression re = compiledPattern(u"\\A(?:[وفبلك]|ا){0,2}\\z"_s);
    return re;
}

const QRegularExpression& defectiveStems()
{
    static const QRegularExpression re =
        compiledPattern(u"\\A(?:[وفبلك]|ا){0,2}(?:ال)?(?:ذلك|لكن|اولءك|اله|رحمن|سموت)"_s);
    return re;
}

const QRegularExpression& doubledLam()
{
    // Group 1 may be empty; its length plus the article's two letters gives patternFor the index
    // of the second lam.
    static const QRegularExpression re = compiledPattern(u"\\A([وفبك]?)(ال)ل([ايىذت])"_s);
    return re;
}

} // namespace sq::search_patterns
