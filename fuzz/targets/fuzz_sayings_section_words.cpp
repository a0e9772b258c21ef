// A sayings section's title and a saying's text as the pack may hold them: the quoted words
// come out without marks, joiners or runs of space, a second cleaning changes nothing, and
// the text cleaning leaves no direction mark and no outer space.

#include "fuzz/targets/fuzz_support.h"

#include "data/study_packs/sayings_pack.h"

#include <QtCore/QRegularExpression>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QString title = QString::fromUtf8(sq::fuzz::bytesOf(data, size).toByteArray());
    const QString words = SayingsRepository::sectionWords(title);
    SQ_FUZZ_CHECK(words == words.trimmed());
    SQ_FUZZ_CHECK(!words.contains(QChar(0x0640)) && !words.contains(QChar(0x2060)) && !words.contains(QChar(0x200C))
                  && !words.contains(QChar(0x200D)));
    for (const QChar c : words)
        SQ_FUZZ_CHECK(c.unicode() < 0x06D6 || c.unicode() > 0x06ED);
    SQ_FUZZ_CHECK(!words.contains(QStringLiteral("  ")));
    if (!title.contains(QChar(0xFD3F)))
        SQ_FUZZ_CHECK(words.isEmpty());
    const QString text = SayingsRepository::cleanText(title);
    SQ_FUZZ_CHECK(!text.contains(QChar(0x200E)) && !text.contains(QChar(0x200F)) && text == text.trimmed());
    SQ_FUZZ_CHECK(SayingsRepository::cleanText(text) == text);
    return 0;
}
