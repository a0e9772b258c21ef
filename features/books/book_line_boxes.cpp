/*
 * Reads the line boxes once into a state the whole process shares and answers lookups from it.
 * Callers of load() each wait on a promise while a single read is in flight, and the read ends in
 * settle(), which stores the boxes before it finishes the promises, so of() can answer by then. A
 * failed read or parse settles with an empty table, which counts as loaded, so later calls do not
 * read again.
 */
#include "features/books/book_line_boxes.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"

#include <QtCore/QPromise>

#include <memory>
#include <utility>
#include <vector>

namespace sq {

namespace {

struct Shared
{
    std::optional<BookLineBoxes::Boxes> boxes;
    bool loading = false;
    // A future takes one continuation, so every caller waits on a promise of its own.
    std::vector<std::shared_ptr<QPromise<void>>> waiting;
};

Shared& shared()
{
    static Shared s;
    return s;
}

void settle(BookLineBoxes::Boxes boxes)
{
    Shared& s = shared();
    s.boxes = std::move(boxes);
    s.loading = false;
    // The list is emptied before the first promise finishes, so a continuation that reaches this
    // state again finds no promise already being finished.
    for (const std::shared_ptr<QPromise<void>>& p : std::exchange(s.waiting, {}))
        p->finish();
}

} // namespace

BookLineBoxes::Boxes BookLineBoxes::parse(QByteArrayView json)
{
    const JsonValue root = JsonValue::parseOrThrow(json);
    Boxes boxes;
    for (const auto& [key, lines] : root.requireObject(u"pages")) {
        bool ok = false;
        const int page = key.toInt(&ok);
        if (!ok)
            throw JsonFormatError(QStringLiteral("\"%1\": not a page number").arg(key));
        QList<QRectF> list;
        for (const JsonValue& box : lines.asArray(key)) {
            if (box.isNull()) {
                list.append(QRectF());
                continue;
            }
            const JsonArray& b = box.asArray(key);
            if (b.size() != 4)
                throw JsonFormatError(QStringLiteral("\"%1\": a box of %2 numbers").arg(key).arg(b.size()));
            const std::optional<double> l = b[0].toDouble(), t = b[1].toDouble(), r = b[2].toDouble(), bt = b[3].toDouble();
            if (!l || !t || !r || !bt)
                throw JsonFormatError(QStringLiteral("\"%1\": a box that is not numbers").arg(key));
            // Built from two corners, as the last two numbers are right and bottom: [10, 20, 110,
            // 40] is 100 wide and 20 high.
            list.append(QRectF(QPointF(*l, *t), QPointF(*r, *bt)));
        }
        boxes.insert(page, list);
    }
    return boxes;
}

QFuture<void> BookLineBoxes::load()
{
    Shared& s = shared();
    if (s.boxes)
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    s.waiting.push_back(promise);
    if (!s.loading) {
        s.loading = true;
        onUiThread(AssetBundle::load(kAsset))
            .then(QCoreApplication::instance(), [](const QByteArray& bytes) {
                try {
                    settle(parse(bytes));
                } catch (const Error& e) {
                    debugLog(u"[BookLines] ", e.message());
                    settle(Boxes());
                }
            })
            .onFailed(QCoreApplication::instance(), [](const std::exception& e) {
                debugLog(u"[BookLines] ", QString::fromUtf8(e.what()));
                settle(Boxes());
            });
    }
    return promise->future();
}

std::optional<QRectF> BookLineBoxes::of(int page, int line)
{
    const Shared& s = shared();
    if (!s.boxes)
        return std::nullopt;
    const auto it = s.boxes->constFind(page);
    if (it == s.boxes->cend() || line < 0 || line >= it->size() || it->at(line).isEmpty())
        return std::nullopt;
    return it->at(line);
}

void BookLineBoxes::setForTesting(std::optional<Boxes> boxes)
{
    Shared& s = shared();
    s.boxes = std::move(boxes);
    s.loading = false;
    // With nullopt the state is "not loaded" again and the waiting promises stay queued until a
    // later settle.
    if (s.boxes) {
        for (const std::shared_ptr<QPromise<void>>& p : std::exchange(s.waiting, {}))
            p->finish();
    }
}

} // namespace sq
