#pragma once

#include "core/database/sql_row.h"
#include "core/platform/error.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QRgb>

#include <array>

namespace sq {

// A stored row that cannot be a mark (surah or ayah missing or not an integer).
SQ_DECLARE_ERROR(AyahMarkRowError);

// One ayah's mark: its colour (an index into the mark palette, as stored, not clamped) and
// its note.
struct AyahMark
{
    int surah = 0;
    int ayah = 0;
    QString note;
    int colour = 0;
    // The last change, in milliseconds since 1970-01-01 UTC; as a local time on demand, as
    // the conversion costs more than reading the row.
    qint64 updatedAtMs = 0;
    QDateTime updatedAt() const { return QDateTime::fromMSecsSinceEpoch(updatedAtMs, Qt::LocalTime); }

    // "surah:ayah", the key of the mark index.
    QString id() const { return idOf(surah, ayah); }
    static QString idOf(int surah, int ayah);
    bool hasNote() const { return !note.trimmed().isEmpty(); }

    // Surah and ayah are required integers (AyahMarkRowError otherwise); a missing or null
    // note, colour or updated_at reads as "", 0 and 1970-01-01.
    static AyahMark fromRow(const SqlRow& row);

    bool operator==(const AyahMark& other) const = default;
};

struct AyahMarkColour
{
    QString name;
    QRgb solid;
    QRgb wash;
};

// The six mark colours: gold, green, blue, pink, violet, orange.
class AyahMarkPalette
{
public:
    static constexpr int kCount = 6;

    static const std::array<AyahMarkColour, kCount>& entries();
    // The entry of the index clamped to 0..5, so every stored colour has one.
    static const AyahMarkColour& at(int index);
};

} // namespace sq
