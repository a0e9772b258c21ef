/*
 * Reads the cut table in two stages: parseRasmCutTable checks the table's shape and hands the
 * entries back as JSON, and fromJson checks one entry in full and builds its outline. Trouble in
 * either is thrown as RasmInkFormatError. rasmCutGeometry then sizes a built cut for a drawing
 * height.
 */
#include "data/rasm_ink/rasm_print_cut.h"

#include "packages/mushaf_share/path_data.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

namespace sq {

namespace {

double numberMember(const QJsonObject& entry, QLatin1StringView name)
{
    const QJsonValue value = entry.value(name);
    if (!value.isDouble())
        throw RasmInkFormatError(QStringLiteral("\"%1\" is missing or not a number").arg(name));
    return value.toDouble();
}

} // namespace

std::shared_ptr<const RasmPrintCut> RasmPrintCut::fromJson(const QJsonObject& entry)
{
    const QJsonValue d = entry.value(QLatin1StringView("d"));
    if (!d.isString())
        throw RasmInkFormatError(QStringLiteral("\"d\" is missing or not a string"));
    auto cut = std::make_shared<RasmPrintCut>();
    cut->m_width = numberMember(entry, QLatin1StringView("w"));
    // The two bounds are read only to refuse an entry that lacks them; their values are not kept.
    numberMember(entry, QLatin1StringView("top"));
    numberMember(entry, QLatin1StringView("bottom"));
    cut->m_size = numberMember(entry, QLatin1StringView("size"));
    // Negated rather than written as size <= 0, so that a NaN is refused too.
    if (!(cut->m_size > 0))
        throw RasmInkFormatError(QStringLiteral("\"size\" is not positive"));
    const QString data = d.toString();
    cut->m_path.setFillRule(Qt::OddEvenFill);
    try {
        // The drawing pass skips what it does not know; the rewrite refuses it, so a stray
        // command is an unreadable entry rather than a silently clipped word.
        if (!bakeAffine(data, MushafAffine{}))
            throw RasmInkFormatError(QStringLiteral("path data does not read"));
        // The outline stays in the entry's own units; callers scale it with rasmCutGeometry.
        writeSvgPath(data, cut->m_path, 0, 0, 1, 1);
    } catch (const MushafFormatError& error) {
        throw RasmInkFormatError(error.message());
    }
    return cut;
}

QHash<QString, QJsonObject> parseRasmCutTable(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw RasmInkFormatError(error.errorString());
    if (!document.isObject())
        throw RasmInkFormatError(QStringLiteral("the table is not an object"));
    const QJsonValue words = document.object().value(QLatin1StringView("words"));
    if (!words.isObject())
        throw RasmInkFormatError(QStringLiteral("\"words\" is missing or not an object"));
    const QJsonObject object = words.toObject();
    QHash<QString, QJsonObject> table;
    table.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One entry that is not an object refuses the whole table, whereas a bad member inside an
        // entry costs that entry alone, in fromJson.
        if (!it.value().isObject())
            throw RasmInkFormatError(QStringLiteral("entry %1 is not an object").arg(it.key()));
        table.insert(it.key(), it.value().toObject());
    }
    return table;
}

RasmCutGeometry rasmCutGeometry(double cutWidth, double cutSize, double height)
{
    RasmCutGeometry geometry;
    // For width 10, size 50 and height 100 the scale is 1.24, the baseline 68 and the width 14.4.
    // A size of zero or less gives scale 0 and width 2 instead of a division by zero.
    geometry.scale = cutSize > 0 ? 0.62 * height / cutSize : 0;
    geometry.baseline = 0.68 * height;
    geometry.width = cutWidth * geometry.scale + 2;
    return geometry;
}

} // namespace sq
