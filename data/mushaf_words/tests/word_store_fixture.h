#pragma once

// Small word assets for the tests of the repository, its store and its updates: pages of two
// box contours whose ink maps the tests build too, assets of any version and artwork, their
// Brotli form and SHA-256, a packaged asset served through the mushaf asset source, and a
// wait on a future that keeps the event loop turning.

#include "core/compression/compression.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_build.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <memory>
#include <optional>

namespace sq::words_test {

// Page `page` of two contours, each a box 100 units wide, on a canvas 1000 units square.
inline std::shared_ptr<MushafPageInkMap> pageMap(int page, int shift = 0)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page;
    map->canvas = QSizeF(1000, 1000);
    map->linePitch = 0.2;
    map->lineCentres = {0.2};
    map->ayahKeys = {QStringLiteral("2:5")};
    map->pathData = QStringLiteral("M%1 100H%2V200H%1ZM%3 100H%4V200H%3Z")
                        .arg(100 + shift)
                        .arg(200 + shift)
                        .arg(300 + shift)
                        .arg(400 + shift);
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (const MushafSubpath& s : parts)
        map->contours.append({{s.left / 1000, s.top / 1000, s.right / 1000, s.bottom / 1000},
                              MushafInkKind::ayah,
                              0,
                              0,
                              int(s.start),
                              int(s.end),
                              s.startX,
                              s.startY,
                              s.relative});
    return map;
}

// The decoded asset: pages 1..`pages`, each two words of ayah 2:5 over pageMap's contours.
inline QByteArray rawAsset(quint32 version, int pages = 10, std::optional<quint32> artwork = std::nullopt)
{
    MushafWordAssetContent content;
    content.format = 2;
    content.version = version;
    content.artwork = artwork;
    for (int p = 1; p <= pages; ++p)
        content.pages.append({p, mushafInkFingerprint(*pageMap(p)), {{2, 5, 1, 5, 1}, {2, 5, 2, 5, 2}}, {1, 2}, {}});
    return encodeMushafWordAsset(content);
}

// The artwork every asset of rawAsset has unless told otherwise.
inline quint32 standardArtwork()
{
    return MushafWordAsset::parse(rawAsset(1))->artwork();
}

inline QByteArray storedAsset(quint32 version, int pages = 10, std::optional<quint32> artwork = std::nullopt)
{
    return brotliCompress(rawAsset(version, pages, artwork), 5);
}

inline MushafWordBuild buildOf(const QByteArray& stored, qint64 version, const QString& file,
                               std::optional<quint32> artwork = std::nullopt)
{
    MushafWordBuild build;
    build.version = version;
    build.format = 2;
    build.artwork = artwork.value_or(standardArtwork());
    build.file = file;
    build.sha256 = mushafWordSha256(stored);
    build.size = stored.size();
    return build;
}

// Serves the packaged word asset (or nothing) through MushafAssetSource while it lives.
class PackagedWords final : public MushafAssetBundle
{
public:
    static std::shared_ptr<PackagedWords> install(std::optional<QByteArray> stored)
    {
        auto bundle = std::make_shared<PackagedWords>();
        bundle->stored = std::move(stored);
        MushafAssetSource::setBundle(bundle);
        return bundle;
    }
    ~PackagedWords() override = default;

    QFuture<QByteArray> load(const QString& key) override
    {
        ++loads;
        QPromise<QByteArray> promise;
        promise.start();
        if (stored && key == MushafWordRepository::kAssetKey)
            promise.addResult(*stored);
        else
            promise.setException(std::make_exception_ptr(QUnhandledException()));
        promise.finish();
        return promise.future();
    }
    void evict(const QString&) override {}

    std::optional<QByteArray> stored;
    int loads = 0;
};

// The "mushaf words: " lines logged while it lives, passed on to the handler before it.
class WordsLogCapture
{
public:
    WordsLogCapture()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&WordsLogCapture::capture);
    }
    ~WordsLogCapture() { qInstallMessageHandler(previous()); }
    WordsLogCapture(const WordsLogCapture&) = delete;
    WordsLogCapture& operator=(const WordsLogCapture&) = delete;

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(u"mushaf words: "))
            lines().append(message);
        if (previous())
            previous()(type, context, message);
    }
};

// The future's value, the event loop turning meanwhile; fails the test after `ms`.
template <class T>
T waitFor(QFuture<T> future, int ms = 30000)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, ms))
        qFatal("a word future did not finish in time");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

} // namespace sq::words_test
