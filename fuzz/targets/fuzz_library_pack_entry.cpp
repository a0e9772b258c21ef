// A pack catalogue or installed list from the content service or the disk: refused whole or
// parsed into entries whose ids are safe folder names, each written back and read again the
// same.

#include "fuzz/targets/fuzz_support.h"

#include "data/library_packs/library_pack_info.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArray input = sq::fuzz::bytesOf(data, size).toByteArray();
    for (const LibraryPackKind kind : {LibraryPackKind::tafsir, LibraryPackKind::translation}) {
        const std::optional<QList<LibraryPackInfo>> packs = parseLibraryPackList(kind, input);
        if (!packs)
            continue;
        for (const LibraryPackInfo& pack : *packs)
            SQ_FUZZ_CHECK(LibraryPackInfo::isValidId(pack.id) && !pack.id.contains(u'.') && pack.kind == kind);
        const std::optional<QList<LibraryPackInfo>> again = parseLibraryPackList(kind, libraryPackListJson(*packs));
        SQ_FUZZ_CHECK(again && *again == *packs);
    }
    return 0;
}
