#pragma once

// Holds back a painted item's repaint while the words it is about to paint are still being
// cut and filled on the outline store's worker and the item lies outside its window: a list
// card made ahead of the view paints once they are ready or as it comes into the window,
// whichever is first (checked at each frame before the window takes in its items); an item
// in the window, or in none, repaints at once. Until then it keeps what it showed before.

#include "features/quran/printed/views/printed_word_item.h"
#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QQuickItem;

namespace sq {

class PrintedPaintGate
{
public:
    explicit PrintedPaintGate(QQuickItem* item);
    ~PrintedPaintGate();
    PrintedPaintGate(const PrintedPaintGate&) = delete;
    PrintedPaintGate& operator=(const PrintedPaintGate&) = delete;

    // Hands the store the words the item is about to paint, each at its paintWord origin in the
    // item at the window's pixel ratio, to be cut and filled ahead; repaints the item when they
    // can be painted without cutting them here, or when it shows.
    void repaint(const QList<PrintedWordItem::Inputs>& words, const QList<QPointF>& origins);
    bool waiting() const { return !m_words.isEmpty(); }
    // Whether any of the item lies inside its window.
    static bool inWindow(const QQuickItem& item);

private:
    void wait(const QList<PrintedWordPaths::Request>& words);
    void check();

    QQuickItem* m_item;
    QList<PrintedWordPaths::Request> m_words;
    QMetaObject::Connection m_frames;
};

} // namespace sq
