// The library's index asset: parsed or refused with its own error; what it keeps is only the
// built-in tafsir books, in sort order.

#include "fuzz/targets/fuzz_support.h"

#include "data/library/library_index.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    try {
        const ParsedLibraryIndex index = parseLibraryIndex(sq::fuzz::bytesOf(data, size).toByteArray());
        for (qsizetype i = 0; i < index.books.size(); ++i) {
            const LibraryBook& book = index.books.at(i);
            SQ_FUZZ_CHECK(builtInTafsirIds().contains(book.id) && book.type == LibraryBookType::tafsirBook);
            SQ_FUZZ_CHECK(i == 0 || index.books.at(i - 1).sortOrder <= book.sortOrder);
        }
    } catch (const LibraryIndexError&) {
    }
    return 0;
}
