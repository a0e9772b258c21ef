/*
 * Connects live Qt Quick items to the list geometry rules. Delegates register under their item id
 * in StudyItemKeys; finding the top item measures those views in scene coordinates and maps the
 * winning box back to its id. Scrolling is a loop over frames: nextRound() waits for a frame, and
 * scrollRound() either reveals the built view and finishes, or jumps near the item and goes round
 * again. One shared ScrollRun carries the loop's state and the promise that reports the frames
 * used.
 */
#include "features/study/lists/study_list_views.h"

#include "core/schedule/frame_scheduler.h"

#include <QtCore/QPromise>

#include <memory>

namespace sq {

StudyItemKeys::StudyItemKeys(QObject* parent)
    : QObject(parent)
{
}

void StudyItemKeys::attach(const QVariant& id, QQuickItem* view)
{
    for (Key& key : m_keys) {
        if (key.id == id) {
            // A rebuilt delegate replaces the view in the same key, so the key order and the count
            // stay as they were and no signal is needed.
            key.view = view;
            return;
        }
    }
    m_keys.append({id, view});
    emit countChanged();
}

QQuickItem* StudyItemKeys::viewOf(const QVariant& id) const
{
    for (const Key& key : m_keys) {
        if (key.id == id)
            return key.view;
    }
    return nullptr;
}

namespace {

bool isPlaced(const QQuickItem* view)
{
    return view && view->window() && view->isVisible();
}

// The content positions a list can take: originY less its top margin to the end of its
// content less one viewport.
struct ListExtent
{
    double min = 0;
    double max = 0;
};

ListExtent extentOf(const QQuickItem* list)
{
    const double origin = list->property("originY").toDouble();
    const double top = list->property("topMargin").toDouble();
    const double bottom = list->property("bottomMargin").toDouble();
    const double content = list->property("contentHeight").toDouble();
    ListExtent e;
    e.min = origin - top;
    // With origin 0, margins 10 and 20, content 1000 and height 600, the range is -10 to 420.
    // Content shorter than the viewport would put the end before the start, so it is held at min.
    e.max = std::max(e.min, origin + content + bottom - list->height());
    return e;
}

// Kept alive by the shared pointer in the pending frame callback. The list and keys are guarded
// pointers because QML may destroy them between frames.
struct ScrollRun
{
    QPointer<QQuickItem> list;
    QPointer<StudyItemKeys> keys;
    QVariant id;
    int count = 0;
    int index = 0;
    int frames = 0;
    QPromise<int> done;
};

// Bounds the loop for an item whose view never gets built.
constexpr int kScrollFrames = 12;

void scrollRound(const std::shared_ptr<ScrollRun>& run);

void finish(const std::shared_ptr<ScrollRun>& run)
{
    // The result must be added before finish(), as a finished promise takes no more results. Every
    // path through the rounds ends here once.
    run->done.addResult(run->frames);
    run->done.finish();
}

void nextRound(const std::shared_ptr<ScrollRun>& run)
{
    if (run->frames >= kScrollFrames || !run->list)
        return finish(run);
    FrameScheduler::instance().runAfterFrame(run->list, [run] { scrollRound(run); });
}

void scrollRound(const std::shared_ptr<ScrollRun>& run)
{
    ++run->frames;
    QQuickItem* list = run->list;
    if (!list)
        return finish(run);
    QQuickItem* view = run->keys ? run->keys->viewOf(run->id) : nullptr;
    const bool hasPosition = list->window() && list->height() > 0 && list->property("contentY").isValid();
    if (isPlaced(view) && hasPosition) {
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        // contentY is measured in the content item's coordinates, so the top is mapped there and
        // does not depend on the current scroll position.
        const double top = view->mapToItem(content ? content : list, QPointF(0, 0)).y();
        const ListExtent e = extentOf(list);
        list->setProperty("contentY", studyRevealPosition(top, list->height(), e.min, e.max));
        return finish(run);
    }
    if (!hasPosition || run->count < 1)
        return finish(run);
    // Measured afresh in each round, because a ListView estimates its content height and corrects
    // it as delegates are built. The jump offset counts from 0 and is shifted by min: range -10 to
    // 990 with item 5 of 20 gives 240.
    const ListExtent e = extentOf(list);
    list->setProperty("contentY", e.min + studyJumpOffset(e.max - e.min, run->count, run->index));
    nextRound(run);
}

} // namespace

std::optional<QVariant> topmostStudyItem(QQuickItem* viewport, const StudyItemKeys& keys, double inset)
{
    if (!viewport || !viewport->window())
        return std::nullopt;
    const double top = viewport->mapToScene(QPointF(0, 0)).y();
    QList<StudyItemBox> boxes;
    boxes.reserve(keys.keys().size());
    for (const StudyItemKeys::Key& key : keys.keys()) {
        StudyItemBox box;
        if (isPlaced(key.view)) {
            box.laidOut = true;
            box.top = key.view->mapToScene(QPointF(0, 0)).y();
            box.height = key.view->height();
        }
        // Views that are gone or hidden still add a box, so that a box's index is also its key's
        // index in the lookup below.
        boxes.append(box);
    }
    const std::optional<qsizetype> at = topmostStudyBox(top, boxes, inset);
    if (!at)
        return std::nullopt;
    return keys.keys()[*at].id;
}

QFuture<int> scrollToStudyItem(QQuickItem* list, int count, int index, StudyItemKeys* keys, const QVariant& id)
{
    auto run = std::make_shared<ScrollRun>();
    run->list = list;
    run->keys = keys;
    run->id = id;
    run->count = count;
    run->index = index;
    run->done.start();
    QFuture<int> future = run->done.future();
    // The first round also waits for a frame, so an item already built answers 1; a null list
    // finishes at once with 0.
    nextRound(run);
    return future;
}

QVariant StudyLists::topmostItem(QQuickItem* viewport, StudyItemKeys* keys, double inset) const
{
    if (!keys)
        return {};
    return topmostStudyItem(viewport, *keys, inset).value_or(QVariant());
}

void StudyLists::scrollToItem(QQuickItem* list, int count, int index, StudyItemKeys* keys, const QVariant& id) const
{
    // The future is dropped, which does not stop the scroll, since the frame callback holds the
    // run.
    scrollToStudyItem(list, count, index, keys, id);
}

} // namespace sq
