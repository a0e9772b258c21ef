#include "features/books/book_line_boxes.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"

namespace sq {

namespace {

struct Shared
{
    std::optional<BookLineBoxes::Boxes> boxes;
    std::optional<QFuture<void>> loading;
};

Shared& shared()
{
    static Shared s;
    return s;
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
    if (s.loading)
        return *s.loading;
    QFuture<void> done = onUiThread(AssetBundle::load(kAsset))
                             .then(QCoreApplication::instance(), [](const QByteArray& bytes) {
                                 try {
                                     shared().boxes = parse(bytes);
                                 } catch (const Error& e) {
                                     debugLog(u"[BookLines] ", e.message());
                                     shared().boxes = Boxes();
                                 }
                             })
                             .onFailed(QCoreApplication::instance(), [](const std::exception& e) {
                                 debugLog(u"[BookLines] ", QString::fromUtf8(e.what()));
                                 shared().boxes = Boxes();
                             });
    s.loading = done;
    return done;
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
    shared().boxes = std::move(boxes);
    shared().loading.reset();
}

} // namespace sq
