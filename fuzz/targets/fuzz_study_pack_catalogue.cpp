// A study pack's catalogue from the content service or the kept copy: no catalogue, or one
// whose file name (when it has one) keeps to the file rule and whose size, when given, is a
// count of bytes.

#include "fuzz/targets/fuzz_support.h"

#include "data/study_packs/study_pack_catalogue.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArray input = sq::fuzz::bytesOf(data, size).toByteArray();
    const std::optional<StudyPackCatalogue> catalogue = parseStudyPackCatalogue(input);
    if (!catalogue)
        return 0;
    if (catalogue->file) {
        SQ_FUZZ_CHECK(isStudyPackFileName(*catalogue->file));
        SQ_FUZZ_CHECK(!catalogue->file->contains(u'/') && !catalogue->file->contains(u'\\') && !catalogue->file->contains(u'%'));
    }
    SQ_FUZZ_CHECK(catalogue->size != StudyPackCatalogue::Size::Given || catalogue->bytes >= 0);
    SQ_FUZZ_CHECK(catalogue->size == StudyPackCatalogue::Size::Given || catalogue->bytes == 0);
    // The same bytes read the same.
    SQ_FUZZ_CHECK(parseStudyPackCatalogue(input) == catalogue);
    return 0;
}
