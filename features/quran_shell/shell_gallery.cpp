#include "features/quran_shell/shell_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "data/bookmarks/page_bookmark_store.h"

namespace sq {

QString ShellGallery::testEnvironment(const QString& name) const
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void ShellGallery::useDark(bool dark) const
{
    const MushafPalette* chosen = &MushafPalettes::defaultLight();
    for (const MushafPalette& p : MushafPalettes::builtIn()) {
        if (p.isDark() == dark) {
            chosen = &p;
            break;
        }
    }
    AppColors::publish(MushafChrome::from(*chosen));
}

void ShellGallery::seedSavedPages() const
{
    const QString seed = testEnvironment(QStringLiteral("SQ_SEED_SAVED_PAGES"));
    for (int page : PageBookmarkStore::pagesFromTexts(seed.split(u',', Qt::SkipEmptyParts)))
        PageBookmarkStore::shared().mark(page);
}

} // namespace sq
