#include "features/quran_shell/shell_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "data/bookmarks/page_bookmark_store.h"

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

} // namespace sq
