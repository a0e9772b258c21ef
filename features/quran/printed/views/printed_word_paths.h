#pragma once

// The outlines of printed words at the sizes they are shown, built once and shared: a word
// that many cards show, or that a card repaints as a list scrolls, is filled from the same
// path instead of being cut from its page again. An outline is kept with its page's top left
// at the origin, so a word placed anywhere reuses it. The store is bounded by the path
// elements it holds, the least recently used going first; safe from any thread.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QCache>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSizeF>
#include <QtCore/QThreadPool>
#include <QtGui/QPainterPath>

#include <memory>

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
    };

    // One outline to cut ahead: what `path` is asked.
    struct Request
    {
        MushafWordIndexPtr index;
        int word = -1;
        QSizeF page;
        QList<int> skip;
    };

    // The store the painters share; it holds at most kSharedElements elements (about 24 bytes each).
    static PrintedWordPaths& shared();
    static constexpr qsizetype kSharedElements = 400'000;

    explicit PrintedWordPaths(qsizetype maxElements);

    // Word `word` of `index` with its page `page` big and the page's top left at the origin,
    // `skip` left out; empty for a word the index does not hold or an empty page.
    QPainterPath path(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip = {});
    // Cuts the outlines not yet held on a worker thread, so that a view given words to paint
    // in this frame finds them cut (or cuts what is still missing itself) when it paints.
    void prepare(const QList<Request>& requests);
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
    struct Entry
    {
        // The index the outline was cut from: a new index at a freed one's address is not it.
        std::weak_ptr<const MushafWordIndex> index;
        QPainterPath path;
    };

    bool holds(const Key& key, const MushafWordIndexPtr& index);
    void keep(const Key& key, const MushafWordIndexPtr& index, const QPainterPath& outline);
    static Key keyOf(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip);

    mutable QMutex m_lock;
    QThreadPool m_workers;
    qsizetype m_prepared = 0;
    QCache<Key, Entry> m_paths;
    qsizetype m_builds = 0;
    qsizetype m_reuses = 0;
};

} // namespace sq
