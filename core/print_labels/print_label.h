#pragma once

#include "core/platform/error.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QPainterPath>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace sq {

class JsonValue;

// Path data of a label that does not read ("bad number \"1.2.3\" in label path").
SQ_DECLARE_ERROR(PrintLabelFormatError);

// One outline traced from the print: a surah or hizb name, a digit or a page's catchword.
// Label units have y pointing down with the baseline at y = 0, so ink above the baseline has
// negative y. Immutable and cheap to copy; the outline is built from the path data on use, on
// the UI thread. Labels with the same path data share one outline: the outlines used last stay
// kept within kKeptOutlineBytes (the labels of many spreads), so a text is parsed again only
// once the reader has long left the pages that showed it.
class PrintLabel
{
    Q_GADGET
    QML_VALUE_TYPE(printLabel)
    Q_PROPERTY(bool valid READ isValid)
    Q_PROPERTY(QRectF bounds READ bounds)

public:
    PrintLabel() = default;
    PrintLabel(const QRectF& bounds, const QString& pathData);

    // False for the empty label that lookups give when there is none.
    bool isValid() const { return bool(m_data); }
    QRectF bounds() const;
    QString pathData() const;

    // The fillable outline (even-odd). A label whose path data does not read has an empty
    // outline; the error is logged once ("mushaf print labels: ...") and the label is not drawn.
    QPainterPath path() const;
    bool pathFailed() const;
    // How many path texts have been parsed into outlines in this process.
    static int parsedPathCount();
    // What the kept outlines weigh, with the raster engine's copy of the points of those filled.
    static qsizetype keptOutlineBytes();
    static constexpr qsizetype kKeptOutlineBytes = 4 * 1024 * 1024;

    // A label from a JSON value: none when the value is not an object; JsonFormatError when
    // "b" is not an array of at least four numbers or "d" is not text. The outline is not
    // built here.
    static std::optional<PrintLabel> fromJson(const JsonValue& value);

    // The path language: numbers (a run of digits and points, optionally after a "-"; a "-"
    // inside a run starts the next number) and the capital commands M, L, C and Z; every other
    // character is skipped. Pending numbers are flushed with the current command (first "M"):
    // M moves to its first pair and draws lines to the rest, L draws lines, C draws a cubic
    // per six numbers; incomplete pairs and groups are dropped. Throws PrintLabelFormatError.
    static QPainterPath parsePath(QStringView pathData);

    // The same label (the same shared outline), not merely equal values.
    friend bool operator==(const PrintLabel& a, const PrintLabel& b) { return a.m_data == b.m_data; }

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

} // namespace sq
