/*
 * Drives the shell's test screen from environment variables. Saved pages and the test queue both
 * read their settings through testEnvironment, which answers with an empty string outside test
 * mode; that one check is what keeps them idle there. useDark does not go through it.
 */
#include "features/quran_shell/shell_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "core/registry/service_registry.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <algorithm>

namespace sq {

QString ShellGallery::testEnvironment(const QString& name) const
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void ShellGallery::useDark(bool dark) const
{
    publishGalleryPalette(dark);
}

void ShellGallery::seedSavedPages() const
{
    const QString seed = testEnvironment(QStringLiteral("SQ_SEED_SAVED_PAGES"));
    for (int page : PageBookmarkStore::pagesFromTexts(seed.split(u',', Qt::SkipEmptyParts)))
        PageBookmarkStore::shared().mark(page);
}

bool ShellGallery::startTestQueue() const
{
    const QStringList range = testEnvironment(QStringLiteral("SQ_GALLERY_QUEUE")).split(u'-');
    bool firstOk = false;
    bool lastOk = false;
    const int first = range.value(0).toInt(&firstOk);
    // "36-38" gives 36 to 38 and "36" alone just that surah, while "36-" is refused because its
    // second part is no number.
    const int last = range.size() > 1 ? range.value(1).toInt(&lastOk) : first;
    if (!firstOk || (range.size() > 1 && !lastOk))
        return false;
    auto* audio = ServiceRegistry::global().tryFind<QuranAudioService>();
    if (!audio)
        return false;
    QList<QuranQueueItem> items;
    // Both ends are clamped, so "100-200" stops at 114. A reversed range such as "5-3" yields no
    // items and is refused below.
    for (int surah = std::clamp(first, 1, 114); surah <= std::clamp(last, 1, 114); ++surah)
        items << QuranQueueItem{audio->voiceId(), surah};
    if (items.isEmpty())
        return false;
    // The answer does not wait for playback: true means the queue was handed over, and a later
    // failure is ignored.
    audio->playQueue(items).onFailed([] {});
    return true;
}

} // namespace sq
