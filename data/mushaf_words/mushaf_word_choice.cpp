/*
 * Decodes the packaged asset first, because its artwork and version are the bar an installed copy
 * has to clear, then tries the copies from newest to oldest and stops at the first that passes. A
 * trial reads, hashes, inflates and parses a whole file, so the cheap comparisons with the record
 * come before it. A packaged asset that fails throws, while a failing copy only moves the search
 * on.
 */
#include "data/mushaf_words/mushaf_word_choice.h"

#include "core/compression/compression.h"
#include "data/mushaf_words/mushaf_word_asset.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace sq {

namespace {

// The copy's decoded bytes when it passes every check, else none.
std::optional<QByteArray> readCopy(const MushafWordCopy& copy, quint32 artwork)
{
    try {
        const QFileInfo info(copy.path);
        if (!info.isFile() || info.size() > kMushafWordMaxFileBytes)
            return std::nullopt;
        QFile file(copy.path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // One byte past the cap is requested so that a file that grew after the size check shows
        // itself by returning too much.
        const QByteArray bytes = file.read(kMushafWordMaxFileBytes + 1);
        if (bytes.size() > kMushafWordMaxFileBytes || mushafWordSha256(bytes) != copy.build.sha256)
            return std::nullopt;
        QByteArray raw = unbrotli(bytes, kMushafWordInflateCap);
        const std::shared_ptr<const MushafWordAsset> asset = MushafWordAsset::parse(raw);
        if (asset->version() != copy.build.version || asset->artwork() != artwork)
            return std::nullopt;
        return raw;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

MushafWordChoice chooseMushafWords(const QByteArray& packaged, QList<MushafWordCopy> copies)
{
    MushafWordChoice choice;
    choice.raw = unbrotli(packaged, kMushafWordInflateCap);
    const std::shared_ptr<const MushafWordAsset> bundled = MushafWordAsset::parse(choice.raw);
    choice.bundledArtwork = bundled->artwork();
    choice.bundledVersion = bundled->version();

    std::stable_sort(copies.begin(), copies.end(),
                     [](const MushafWordCopy& a, const MushafWordCopy& b) { return a.build.version > b.build.version; });
    for (const MushafWordCopy& copy : copies) {
        // With a packaged version 5, copies of versions 5 and 4 are passed over unread and one of
        // version 6 is tried.
        if (copy.build.version <= choice.bundledVersion || copy.build.artwork != choice.bundledArtwork)
            continue;
        if (std::optional<QByteArray> raw = readCopy(copy, choice.bundledArtwork)) {
            choice.file = copy.build.file;
            choice.raw = std::move(*raw);
            break;
        }
    }
    return choice;
}

} // namespace sq
