/*
 * Binds the reader's page-picture interface to the shared Libyan mushaf SVG code through one
 * adapter without state, where only turnTo chooses between two routes, by the asset's suffix.
 */
#include "features/quran/reader/reader_page_art.h"

#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

namespace sq {

namespace {

class LibyanReaderPageArt final : public ReaderPageArt
{
public:
    void focusOn(int page) override { LibyanMushafSvg::focusOn(page); }
    QFuture<void> precache(const QString& asset, const MushafPalette& palette) override
    {
        return precacheLibyanMushafPage(asset, palette);
    }
    void turnTo(const QString& asset, int page, const MushafPalette& palette) override
    {
        // A name ending in .svg fails this test and takes the ordinary focus and precache; one
        // ending in .svgz goes to the pipeline's own turn.
        if (!asset.endsWith(u".svgz")) {
            focusOn(page);
            precache(asset, palette);
            return;
        }
        // A failure is the view's to see when it asks for the picture.
        LibyanMushafSvg::turnTo(asset, libyanMushafInks(palette));
    }
    void compileAhead(const QString& asset) override { LibyanMushafSvg::compileAhead(asset); }
    void holdPages(int pages) override { LibyanMushafSvg::setWindowPages(pages); }
};

} // namespace

ReaderPageArt& ReaderPageArt::system()
{
    // Built at the first call and kept until the program exits.
    static LibyanReaderPageArt art;
    return art;
}

} // namespace sq
