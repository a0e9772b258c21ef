// A printed book's manifest or catalogue entry, as a pack or the content service brings it:
// refused with a manifest or format error, or parsed into sorted pages whose lookups agree.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "data/book_pack/book_catalogue_entry.h"
#include "data/book_pack/book_manifest.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    if (const std::optional<BookCatalogueEntry> entry = BookCatalogueEntry::parse(input, QStringLiteral("reviv_alghamr")))
        SQ_FUZZ_CHECK(entry->id == u"reviv_alghamr" && entry->bytes >= 0 && entry->sha256 == entry->sha256.toLower());
    try {
        const BookManifest m = BookManifest::parse(input);
        SQ_FUZZ_CHECK(!m.pages.isEmpty() && m.pageWidth > 0 && m.pageHeight > 0);
        for (qsizetype i = 1; i < m.pages.size(); ++i)
            SQ_FUZZ_CHECK(m.pages[i - 1].page <= m.pages[i].page);
        for (const BookPageInfo& p : m.pages) {
            SQ_FUZZ_CHECK(m.info(p.page) && m.info(p.page)->page == p.page);
            if (p.folio)
                SQ_FUZZ_CHECK(m.pageOfFolio(*p.folio).has_value());
        }
        SQ_FUZZ_CHECK(m.files().size() >= m.pages.size());
    } catch (const BookManifestError&) {
    } catch (const JsonFormatError&) {
    }
    return 0;
}
