#pragma once

// The outlines of printed words at the sizes they are shown, built once and shared: a word
// that many cards show, or that a card repaints as a list scrolls, is filled from the same
// path instead of being cut from its page again. An outline is kept with its page's top left
// at the origin, so a word placed anywhere reuses it. The store is bounded by the path
// elements it holds, the least recently used going first; safe from any thread.
// A view about to paint words may also have them filled ahead: the worker fills each word in
// its colour into a picture at the very device pixel (and fraction of one) it will be painted
// at, and the painter then only copies the picture. Those pictures are bounded by their bytes.
// An outline is cut once: a painter needing one the worker is cutting waits for it, and the
// worker leaves one a painter is cutting.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QCache>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QWaitCondition>
#include <QtCore/QSizeF>
#include <QtCore/QThreadPool>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>

#include <memory>
#include <optional>

namespace sq {

class PrintedWordPaths
{
public:
    struct Stats
    {
        qsizetype paths = 0;    // outlines held
        qsizetype elements = 0; // their path elements
        qsizetype builds = 0;   // outlines cut from a page
        qsizetype reuses = 0;   // outlines given from the store
        qsizetype prepared = 0; // outlines cut ahead, off the interface thread
        qsizetype later = 0;    // of those, cut for words to be shown later (prepareLater)
        qsizetype fills = 0;    // fills made ahead and held
        qsizetype fillBytes = 0;
        qsizetype fillsGiven = 0; // fills copied by a painter instead of filling
    };

    // One outline to cut ahead: what `path` is asked. With a colour and a scale, also its
    // fill: the page's top left at `at` in device pixels, every unit `scale` device pixels.
    struct Request
    {
        MushafWordIndexPtr index = {};
        int word = -1;
        QSizeF page = {};
        QList<int> skip = {};
        QColor colour = QColor();
        QPointF at = QPointF();
        double scale = 0;
    };
    // A fill made ahead: the picture and the device pixel of its top left.
    struct Fill
    {
        QImage picture;
        QPoint topLeft;
    };

    // The store the painters share; it holds at most kSharedElements elements (about 24 bytes each).
    static PrintedWordPaths& shared();
    static constexpr qsizetype kSharedElements = 400'000;
    static constexpr qsizetype kSharedFillBytes = 16 * 1024 * 1024;

    explicit PrintedWordPaths(qsizetype maxElements, qsizetype maxFillBytes = kSharedFillBytes);

    // Word `word` of `index` with its page `page` big and the page's top left at the origin,
    // `skip` left out; empty for a word the index does not hold or an empty page.
    QPainterPath path(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip = {});
    // Cuts the outlines not yet held on a worker thread, so that a view given words to paint
    // in this frame finds them cut (or cuts what is still missing itself) when it paints.
    void prepare(const QList<Request>& requests);
    // The same for words a view is likely to paint later (the cards a list has not made yet):
    // cut only once the worker has none of prepare's left, a batch at a time, so that what
    // is about to paint goes first.
    void prepareLater(const QList<Request>& requests);
    // Whether every request can be painted from the store: its outline held, and its fill
    // when it asks for one.
    bool ready(const QList<Request>& requests);
    // The fill made ahead for the request (its colour, place and scale exactly), if held.
    std::optional<Fill> fill(const Request& request);
    // For tests: the outlines being cut ahead have been.
    void waitForPrepared();

    Stats stats() const;
    void clear();

private:
    struct Key
    {
        quintptr index = 0;
        int word = -1;
        double width = 0;
        double height = 0;
        QList<int> skip;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.index, key.word, key.width, key.height, key.skip);
        }
    };
    struct FillKey
    {
        Key outline;
        QRgb colour = 0;
        double fractionX = 0;
        double fractionY = 0;
        double scale = 0;
        friend bool operator==(const FillKey&, const FillKey&) = default;
        friend size_t qHash(const FillKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.outline, key.colour, key.fractionX, key.fractionY, key.scale);
        }
    };
    struct Entry
    {
        // The index the outline was cut from: a new index at a freed one's address is not it.
        std::weak_ptr<const MushafWordIndex> index;
        QPainterPath path;
    };

    void queue(const QList<Request>& requests, bool later);
    bool holds(const Key& key, const MushafWordIndexPtr& index);
    void keep(const Key& key, const MushafWordIndexPtr& index, const QPainterPath& outline);
    static Key keyOf(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip);
    static FillKey fillKeyOf(const Request& r);
    static bool wantsFill(const Request& r) { return r.scale > 0 && r.colour.isValid(); }
    static Fill filled(const QPainterPath& outline, const Request& r);
    bool holdsFill(const FillKey& key, const MushafWordIndexPtr& index);

    mutable QMutex m_lock;
    // Outlines being cut, by a painter or the worker; the other waits for it or leaves it.
    QSet<Key> m_cutting;
    QWaitCondition m_cut;
    QThreadPool m_workers;
    qsizetype m_prepared = 0;
    qsizetype m_later = 0;
    QCache<Key, Entry> m_paths;
    struct FillEntry
    {
        std::weak_ptr<const MushafWordIndex> index;
        Fill fill;
    };
    QCache<FillKey, FillEntry> m_fills;
    qsizetype m_fillsGiven = 0;
    qsizetype m_builds = 0;
    qsizetype m_reuses = 0;
};

} // namespace sq
