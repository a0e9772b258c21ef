#pragma once

// One printed word cut from the page art, as the rasm book's cut table stores it: an outline
// in path units drawn with the even-odd rule, its width and the size it was cut at.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtGui/QPainterPath>

#include <memory>

namespace sq {

// A cut table or entry that does not read: the table is left empty, the entry gives no cut.
SQ_DECLARE_ERROR(RasmInkFormatError);

class RasmPrintCut
{
public:
    // Throws RasmInkFormatError for a missing member, a member of another type, or path data
    // that does not read.
    static std::shared_ptr<const RasmPrintCut> fromJson(const QJsonObject& entry);

    const QPainterPath& path() const { return m_path; }
    double width() const { return m_width; }
    double size() const { return m_size; }

private:
    QPainterPath m_path;
    double m_width = 0;
    double m_size = 0;
};

using RasmPrintCutPtr = std::shared_ptr<const RasmPrintCut>;

// The table's "words" member: "rule id|word" → its entry. Throws RasmInkFormatError for bytes
// that are not a JSON object, no "words" object, or an entry that is not an object.
QHash<QString, QJsonObject> parseRasmCutTable(const QByteArray& bytes);

// The size of a cut drawn h high: scale 0.62 × h ÷ size, baseline 0.68 × h, width w × scale + 2.
struct RasmCutGeometry
{
    double scale = 0;
    double baseline = 0;
    double width = 0;
};
RasmCutGeometry rasmCutGeometry(double cutWidth, double cutSize, double height);

} // namespace sq
