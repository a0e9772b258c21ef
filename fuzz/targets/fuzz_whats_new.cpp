// The release notes as a damaged or altered asset would hold them: whatever the bytes, the
// catalogue is empty or every release has a version and items, newest first, and the order of
// versions it uses is a consistent one.

#include "fuzz/targets/fuzz_support.h"

#include "packages/whats_new/whats_new_catalogue.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const WhatsNewCatalogue catalogue = WhatsNewCatalogue::parse(sq::fuzz::bytesOf(data, size));
    for (qsizetype i = 0; i < catalogue.releases.size(); ++i) {
        const WhatsNewRelease& release = catalogue.releases.at(i);
        SQ_FUZZ_CHECK(!release.version.isEmpty());
        SQ_FUZZ_CHECK(!release.items.isEmpty());
        if (i > 0)
            SQ_FUZZ_CHECK(compareWhatsNewVersions(catalogue.releases.at(i - 1).version, release.version) >= 0);
        // Every release is covered by its own version and by none older.
        const std::optional<WhatsNewRelease> covered = catalogue.latestFor(release.version);
        SQ_FUZZ_CHECK(covered && compareWhatsNewVersions(covered->version, release.version) == 0);
        for (const WhatsNewRelease& older : catalogue.before(release))
            SQ_FUZZ_CHECK(compareWhatsNewVersions(older.version, release.version) < 0);
    }
    return 0;
}
