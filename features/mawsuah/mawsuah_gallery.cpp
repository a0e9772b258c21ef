/*
 * Answers the test screens' questions from environment variables, reading them again on each call;
 * outside test mode the texts come back empty, so the numbers fall to their defaults.
 */
#include "features/mawsuah/mawsuah_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"

namespace sq {

namespace {

QString environment(const char* name)
{
    return isTestMode() ? qEnvironmentVariable(name) : QString();
}

} // namespace

void MawsuahGallery::prepare()
{
    publishGalleryPalette(environment("SQ_GALLERY_DARK") == QLatin1String("1"));
}

QString MawsuahGallery::screen() const
{
    return environment("SQ_GALLERY");
}

QString MawsuahGallery::query() const
{
    return environment("SQ_GALLERY_QUERY");
}

int MawsuahGallery::sectionIndex() const
{
    return environment("SQ_GALLERY_SECTION").toInt();
}

int MawsuahGallery::topic() const
{
    // toInt gives 0 for missing or unreadable text, so "abc", "0" and "-3" all become topic 1.
    const int topic = environment("SQ_GALLERY_TOPIC").toInt();
    return topic > 0 ? topic : 1;
}

int MawsuahGallery::headingIndex() const
{
    return environment("SQ_GALLERY_HEADING").toInt();
}

} // namespace sq
