#pragma once

// The boxes of the printed book's lines on their pages ("assets/data/books/reviv_lines.json"),
// loaded once for the process; a missing or broken asset leaves them empty for good (logged
// "[BookLines] "), and every printed line is then a labelled empty strip.

#include <QtCore/QByteArrayView>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>

#include <optional>

namespace sq {

class BookLineBoxes
{
public:
    static inline const QString kAsset = QStringLiteral("assets/data/books/reviv_lines.json");
    // Page to its lines' boxes in art units; a line without a box is an empty rectangle.
    using Boxes = QHash<int, QList<QRectF>>;

    // One shared load for the process.
    static QFuture<void> load();
    // The box, or none before the load, for a page without boxes, an index outside its list
    // or a null entry.
    static std::optional<QRectF> of(int page, int line);

    // Throws JsonFormatError: an object "pages" of whole-number keys to lists of [left, top,
    // right, bottom] or null.
    static Boxes parse(QByteArrayView json);
    static void setForTesting(std::optional<Boxes> boxes);
};

} // namespace sq
