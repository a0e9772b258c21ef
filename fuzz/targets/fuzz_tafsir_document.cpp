// A tafsir book document (it may come from a downloaded pack): parsed or refused with its own
// error, its blocks merged, and each shared passage cut for every ayah it covers; the input as
// text is cut as a passage too.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "data/tafsir/tafsir_content.h"
#include "data/tafsir/tafsir_passage.h"

using namespace sq;

namespace {

void cutEveryAyah(const QString& text, int first, int last, const QHash<int, QString>& ayahTexts)
{
    // Blocks of absurd numbers are cut at their ends and a few ayahs in, not ayah by ayah.
    const qint64 span = qint64(last) - first;
    for (qint64 k = first; k <= last; k += span > 16 ? span / 8 + 1 : 1) {
        if (const std::optional<TafsirSpan> part = tafsirAyahSection(text, int(k), ayahTexts, first, last))
            SQ_FUZZ_CHECK(part->start >= 0 && part->start < part->end && part->end <= text.size());
    }
    (void)tafsirAyahSection(text, last, ayahTexts, first, last);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);

    const QString raw = QString::fromUtf8(input);
    QHash<int, QString> lines;
    const QStringList parts = raw.split(u'\n');
    for (qsizetype i = 0; i < parts.size() && i < 8; ++i)
        lines.insert(int(i) + 1, parts.at(i).left(120));
    cutEveryAyah(raw, 1, 8, lines);

    const std::optional<JsonValue> json = JsonValue::parse(input);
    if (!json)
        return 0;
    try {
        const TafsirContent content = TafsirContent::fromJson(LibraryBook{}, *json);
        for (const TafsirSurah& surah : content.surahs) {
            SQ_FUZZ_CHECK(!surah.ayahs.isEmpty());
            QHash<int, QString> ayahTexts;
            for (const TafsirAyah& entry : surah.ayahs)
                ayahTexts.insert(entry.ayah, entry.text.left(200));
            for (const TafsirBlock& block : tafsirBlocks(surah.ayahs)) {
                SQ_FUZZ_CHECK(block.first.ayah <= block.lastAyah && !block.ids.isEmpty());
                if (block.spans())
                    cutEveryAyah(block.first.text.trimmed(), block.first.ayah, block.lastAyah, ayahTexts);
            }
        }
    } catch (const TafsirFormatError&) {
    }
    return 0;
}
