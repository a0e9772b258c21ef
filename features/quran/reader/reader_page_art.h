#pragma once

#include "core/theme/mushaf_palette.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq {

// What the reader asks of the page-picture pipeline: which page to prefer, and a page's
// picture compiled and cached in a palette. The screen takes it in its constructor, so tests
// see the order of the warm-up.
class ReaderPageArt
{
public:
    virtual ~ReaderPageArt() = default;
    virtual void focusOn(int page) = 0;
    // Finished once the picture is cached (a failure is the caller's to swallow).
    virtual QFuture<void> precache(const QString& asset, const MushafPalette& palette) = 0;
    // The page a turn goes to, named as the turn starts: focused and cached like precache, its
    // work kept off this thread while the turn's own handling runs here.
    virtual void turnTo(const QString& asset, int page, const MushafPalette& palette)
    {
        focusOn(page);
        precache(asset, palette);
    }
    // The page's picture compiled ahead, in the worker, and not decoded: a page the reader may
    // reach in a moment, which costs no picture (and no decode) if it never does.
    virtual void compileAhead(const QString& asset) = 0;
    // How many pages the reader holds (on screen, built or warmed around them), so the cache
    // keeps that many pictures and no more; 0 when the reader is gone.
    virtual void holdPages(int pages) = 0;

    // LibyanMushafSvg.
    static ReaderPageArt& system();
};

} // namespace sq
