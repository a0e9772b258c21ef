#pragma once

// The page picture service: reads each page's precompiled drawing stream once, in the one
// background worker "mushaf-svg", or compiles the page's art into one there when the stream is
// missing or damaged; the stream carries sentinel colours. It decodes a stream into a
// picture in a palette's layer colours (the focused page's on the interface thread at once,
// in the one thread "mushaf-decode" the pages the reader goes to next at once and the others
// once the interface is idle); keeps the pictures within a
// count sized to what the window holds, pinned while views draw them, and the streams within
// twice that count and a byte budget. Work is ordered by the focused page. Everything here but
// the compile and the off-focus decodes runs on the interface thread.

#include "core/platform/error.h"
#include "data/mushaf/mushaf_page_source.h"
#include "packages/mushaf_share/inks.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QException>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace sq {

class MushafPalette;

// A compile request pushed out of the full queue.
class MushafCompileDropped : public QException
{
public:
    explicit MushafCompileDropped(std::optional<int> page);
    std::optional<int> page() const { return m_page; }
    // "mushaf page <page> dropped from the compile queue"
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    MushafCompileDropped* clone() const override { return new MushafCompileDropped(*this); }

private:
    std::optional<int> m_page;
    QByteArray m_what;
};

// Any other failure of the service: a compile or worker failure, or a picture that vanished.
SQ_DECLARE_ERROR(MushafPageError);

// A pinned page picture. Copies share one pin: the first release() (by any copy) gives it
// back and later calls do nothing; when the last copy goes unreleased, it releases then.
// The picture stays valid for as long as any copy holds it, even after an eviction.
class MushafPageRef
{
public:
    MushafPageRef() = default;

    bool isNull() const { return !m_state; }
    QString key() const;
    std::shared_ptr<const VectorPicture> picture() const;
    // The page art's view-box size.
    QSizeF size() const;
    bool released() const;
    void release();

private:
    friend class LibyanMushafSvg;
    struct State;
    std::shared_ptr<State> m_state;
};

// Observable state of the service (interface thread).
class LibyanMushafSvgState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int residency READ residency NOTIFY residencyChanged)

public:
    int residency() const { return m_residency; }
    // Called by the service when it puts a picture into the cache.
    void noteResident()
    {
        ++m_residency;
        emit residencyChanged();
    }
    void resetForTests() { m_residency = 0; }

signals:
    // Every time a picture is put into the cache; views waiting for a page listen.
    void residencyChanged();
    // After a memory-pressure eviction; raster snapshot caches drop theirs on it.
    void evictedAll();

private:
    int m_residency = 0;
};

// What travels to the compile worker.
struct MushafCompileRequest
{
    QByteArray bytes;
    QString assetPath;
    bool prebuilt = false; // the bytes are a precompiled stream, not page SVG
    // The bytes still being read: the worker waits for them, so the compile starts without the
    // read's answer going through the interface thread first. Used when `bytes` is empty. It
    // must be a read under way (its result() waits), not a continuation not yet started.
    QFuture<QByteArray> pendingBytes;
};

// The compile worker's port, as the queue drives it. Every callback arrives on the
// interface thread.
class MushafCompileTransport
{
public:
    virtual ~MushafCompileTransport() = default;

    struct Callbacks
    {
        std::function<void()> started;
        std::function<void(const QString& why)> startFailed;
        std::function<void(quint64 id, const QByteArray& stream)> reply;
        std::function<void(quint64 id, const QString& failure)> failed;
        std::function<void(const QString& error)> error; // an uncaught error of the worker
        std::function<void()> exited;
    };

    // Starts the worker; answers with started or startFailed.
    virtual void start(Callbacks callbacks) = 0;
    virtual void send(quint64 id, const MushafCompileRequest& request) = 0;
};


// What the worker does with one request: inflate a precompiled stream, unpack it when packed
// and check that it decodes, or compile page SVG. Throws on failure.
QByteArray runMushafCompileRequest(const MushafCompileRequest& request);

class LibyanMushafSvg
{
public:
    static constexpr qint64 kCompiledBudget = 25'165'824; // 24 MiB of compiled streams at most
    // The pictures kept while no window has said what it holds (tools, tests, the start).
    static constexpr int kPictureLimit = 40;
    // Unpinned pictures kept beyond the window's pages: a turn back finds its leaf decoded.
    static constexpr int kPictureMargin = 2;
    static constexpr int kQueueLimit = 8;
    static constexpr int kIdleWaitMs = 250;
    static constexpr int kAheadPages = 4;

    // The pinned picture of the asset in these colours, compiled and decoded as needed.
    static QFuture<MushafPageRef> acquire(const QString& asset, const LibyanMushafInks& inks);
    // A pinned handle when the picture is resident now; starts no work.
    static std::optional<MushafPageRef> acquireNow(const QString& asset, const LibyanMushafInks& inks);
    // Makes the picture resident without pinning it.
    static QFuture<void> warm(const QString& asset, const LibyanMushafInks& inks);
    // Compiles the asset's stream (in the worker, queued as warm() would) without decoding it:
    // a later acquire or warm finds it compiled. Only ".svgz" assets; a failure is dropped.
    // The page is one the reader goes to next (the last kAheadPages named are): a decode of it
    // asked for out of focus, or already waiting for an idle moment, runs in the decode worker
    // at once, so the turn to it finds its picture ready.
    static void compileAhead(const QString& asset);
    // The page the reader looks at: it goes first in the compile queue, and held-back
    // decodes of it proceed at once.
    static void focusOn(int page);
    // The page a turn goes to, named before the turn's own work on this thread: it is focused
    // and warmed, and its art is read by the compile worker itself, so the read and the compile
    // overlap the turn's handling instead of starting once this thread is free to pass the
    // bytes on. Its decode runs here when the compile answers, this thread's first free moment.
    static QFuture<void> turnTo(const QString& asset, const LibyanMushafInks& inks);
    // Drops every resident picture (pinned ones stay with their holders); the compiled
    // streams remain.
    static void evict();
    // The pages the window holds: those on screen and those built or warmed around them. The
    // cache keeps that many pictures plus kPictureMargin, and twice as many streams, and gives
    // back what is over at once. 0 goes back to kPictureLimit and the byte budget alone.
    static void setWindowPages(int pages);
    static int pictureLimit();
    // 0 while no window has spoken: the byte budget alone bounds the streams.
    static int streamLimit();
    static QString cacheKeyFor(const QString& asset, const LibyanMushafInks& inks);
    static LibyanMushafSvgState* state();

    // Where failures that are reported but not passed on go (the precompiled-page fallback).
    // By default a "mushaf: " debug line.
    static void setErrorReporter(std::function<void(const QString& context, const QString& error)> reporter);

    // For tests: the worker the queue starts (the default runs the compile in "mushaf-svg").
    static void setTransportFactory(std::function<std::unique_ptr<MushafCompileTransport>()> factory);
    // For tests: forget every table and counter (handles still held release harmlessly).
    static void resetForTests();
    struct Stats
    {
        qint64 compiledBytes = 0;
        QStringList compiledPaths;  // least recently used first
        QStringList residentKeys;   // least recently used first
        int pins = 0;               // sum over keys
        int evictedButHeld = 0;
        QList<std::optional<int>> queuedPages;
        int inFlight = 0;
        std::optional<int> compilingPage; // the page of the request in the worker now
        int workerStarts = 0;
        int heldAtIdleGate = 0;
        QStringList heldKeys;       // the decodes waiting for an idle moment
        int workerDecodes = 0; // decodes handed to the decode worker
        int interfaceDecodes = 0; // decodes run on the interface thread
        QStringList fromArt; // the last pages compiled from their art, their streams missing or failed
    };
    static Stats stats();
    static int pinsOf(const QString& key);

private:
    friend class MushafPageRef;
    static void unpin(const QString& key, quint64 generation);
};

// 1,048,576 when the page is unknown, else the distance from the focused page.
int compileQueueRank(std::optional<int> page, int focus);
// The page number of an asset path or cache key: the text after the last "/" up to its first ".".
std::optional<int> mushafPageNumberOf(QStringView path);
QString mushafPageVecAsset(int page);

// Warms the page's picture in the palette's layer colours; never fails. Only ".svgz" assets.
QFuture<void> precacheLibyanMushafPage(const QString& asset, const MushafPalette& palette);

} // namespace sq
