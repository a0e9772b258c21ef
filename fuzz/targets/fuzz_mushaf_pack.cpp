// The mushaf pack container: any bytes as a whole pack file either open to an index whose
// every member lies within the file, under a name that stays inside the assets, or are
// refused as the reader's own error; the catalogue document the same way, every row's
// sources ending in an object id that is a plain name.

#include "fuzz/targets/fuzz_support.h"

#include "core/assets/asset_bundle.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/pack_catalogue.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView bytes = sq::fuzz::bytesOf(data, size);
    try {
        const MushafPackIndex index = parseMushafPackIndex(bytes, bytes.size());
        SQ_FUZZ_CHECK(index.dataStart >= kMushafPackHeaderSize && index.dataStart <= bytes.size());
        for (const auto& [name, entry] : index.entries) {
            SQ_FUZZ_CHECK(name == kMushafPackManifestName || AssetBundle::keyProblem(name).isEmpty());
            SQ_FUZZ_CHECK(entry.offset >= 0 && entry.length >= 0);
            SQ_FUZZ_CHECK(index.dataStart + entry.offset + entry.length <= bytes.size());
        }
    } catch (const sq::Error&) {
    }
    try {
        const QStringList bases{QStringLiteral("https://packs.example/a/")};
        const PackCatalogueResult catalogue = readPackCatalogue(bytes, bases);
        for (const PagePatchRow& row : catalogue.patches) {
            SQ_FUZZ_CHECK(row.sources == QStringList{bases.first() + row.oid});
            SQ_FUZZ_CHECK(!row.oid.isEmpty() && !row.oid.contains(u'/') && !row.oid.contains(QStringLiteral("..")));
        }
    } catch (const sq::Error&) {
    }
    return 0;
}
