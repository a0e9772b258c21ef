// The three files of a collection: the first byte picks the index, an article or the ayah
// index (then looked up at every key it holds and at keys from the input). Each is built or
// refused with the format's own error; what it builds keeps its promises, and no lookup of a
// damaged ayah index reads outside its arrays.

#include "fuzz/targets/fuzz_support.h"

#include "features/mawsuah/data/mawsuah_article.h"
#include "features/mawsuah/data/mawsuah_ayah_index.h"
#include "features/mawsuah/data/mawsuah_format_error.h"
#include "features/mawsuah/data/mawsuah_index.h"

using namespace sq;

namespace {

void checkIndex(const MawsuahIndex& index)
{
    SQ_FUZZ_CHECK(index.topicCount() == index.topicsById.size());
    for (auto it = index.topicsById.cbegin(); it != index.topicsById.cend(); ++it) {
        SQ_FUZZ_CHECK(it.value()->id == it.key());
        SQ_FUZZ_CHECK(index.sectionOfTopic(it.key()));
    }
}

void checkArticle(const MawsuahArticle& article)
{
    int previous = -1;
    for (int offset : article.headingOffsets()) {
        SQ_FUZZ_CHECK(offset > previous && offset < article.blocks.size());
        SQ_FUZZ_CHECK(article.blocks.at(offset).kind == MawsuahBlockKind::heading && article.blocks.at(offset).level == 1);
        previous = offset;
    }
    for (const MawsuahNote& note : article.notes)
        SQ_FUZZ_CHECK(article.note(note.number));
}

void lookUp(const MawsuahAyahIndex& index, qint32 key)
{
    try {
        const QList<MawsuahAyahHit> hits = index.lookup(key);
        SQ_FUZZ_CHECK(hits.size() <= qsizetype(index.pairs.size() / 2));
    } catch (const MawsuahFormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput input(data, size);
    const int which = int(input.bits(1) % 3);
    const qint32 extraKey = qint32(input.bits(4));
    try {
        const JsonValue value = JsonValue::parseOrThrow(input.rest());
        if (which == 0) {
            checkIndex(*MawsuahIndex::fromJson(value));
        } else if (which == 1) {
            checkArticle(*MawsuahArticle::fromJson(value));
        } else {
            const auto index = MawsuahAyahIndex::fromJson(value);
            for (qint32 key : index->keys)
                lookUp(*index, key);
            lookUp(*index, extraKey);
        }
    } catch (const MawsuahFormatError&) {
    } catch (const JsonFormatError&) {
    }
    return 0;
}
