// A printed book's text file: refused whole, or read into pages whose search and contents
// keep their promises (one hit a line at most, in order, at most the limit; contents entries
// on the contents pages with titles and ASCII folios).

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "data/book_pack/book_text.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    BookText text;
    try {
        text = parseBookText(sq::fuzz::bytesOf(data, size));
    } catch (const JsonFormatError&) {
        return 0;
    }
    const QString query = text.isEmpty() || text.first().isEmpty() ? QStringLiteral("سطر") : text.first().first().left(6);
    const QList<BookTextHit> hits = searchBookText(text, query, 20);
    SQ_FUZZ_CHECK(hits.size() <= 20);
    for (qsizetype i = 0; i < hits.size(); ++i) {
        SQ_FUZZ_CHECK(text.value(hits[i].page).value(hits[i].line) == hits[i].text);
        if (i > 0)
            SQ_FUZZ_CHECK(hits[i - 1].page < hits[i].page || (hits[i - 1].page == hits[i].page && hits[i - 1].line < hits[i].line));
    }
    for (const book_pack::BookContentsEntry& e : book_pack::bookContentsFromText(text)) {
        SQ_FUZZ_CHECK(!e.title.isEmpty() && e.title == e.title.trimmed() && e.folio >= 0);
        SQ_FUZZ_CHECK(e.page >= 90 && e.page <= 92 && e.line >= 0);
    }
    return 0;
}
