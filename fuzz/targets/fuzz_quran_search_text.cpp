// The Quran search text and query over any UTF-16 text: parallel unit lists of one size,
// offsets within the text, every unit's printed range inside it, and the same text compiled as
// a query and matched against itself without escaping with anything but the room's own error.

#include "fuzz/targets/fuzz_support.h"

#include "packages/quran_search/near_form_index.h"
#include "packages/quran_search/quran_query.h"
#include "packages/quran_search/quran_search_text.h"

#include <cstring>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);

    const QuranSearchText search = QuranSearchText::of(text);
    SQ_FUZZ_CHECK(search.source() == text);
    SQ_FUZZ_CHECK(search.ends().has_value());
    SQ_FUZZ_CHECK(search.starts().size() == search.text().size());
    SQ_FUZZ_CHECK(search.ends()->size() == search.text().size());
    SQ_FUZZ_CHECK(QuranSearchText::canonicalOf(text) == search.text());
    for (qsizetype k = 0; k < search.text().size(); ++k) {
        const qint32 start = search.starts()[k];
        const qint32 end = (*search.ends())[k];
        SQ_FUZZ_CHECK(0 <= start && start < end && end <= text.size());
        const auto [from, to] = search.textRange(k, k + 1);
        SQ_FUZZ_CHECK(from == start && end <= to && to <= text.size());
    }

    try {
        const std::optional<QuranQuery> query = QuranQuery::compile(text);
        if (query) {
            SQ_FUZZ_CHECK(query->pattern().isValid());
            SQ_FUZZ_CHECK(query->text().size() <= kMaxQuranQueryLength);
            for (const auto& [from, to] : findQuranMatches(text, *query))
                SQ_FUZZ_CHECK(0 <= from && from < to && to <= text.size());
            (void)matchShapeIn(search.text(), *query);
            NearFormIndex index = NearFormIndex::build({text});
            for (const NearForm& form : index.lookup(*query))
                SQ_FUZZ_CHECK(form.count >= 1 && form.indices == QList<int>{0});
        }
    } catch (const QuranSearchError&) {
    }
    return 0;
}
