#pragma once

// What the four notice sheets share of their look, as numbers and texts a view binds to: the
// texts of the release-notes, update and broadcast sheets, the glyph of an item's icon key, the
// glow's colours and blobs, and the staggered rise of the rows as the sheet enters.

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace sq {

struct WhatsNewStrings
{
    static inline const QString title = QStringLiteral("ما الجديد");
    static inline const QString version = QStringLiteral("الإصدار");
    static inline const QString showPrevious = QStringLiteral("عرض التحديثات السابقة");
    static inline const QString continueLabel = QStringLiteral("متابعة");
    static inline const QString previousTitle = QStringLiteral("التحديثات السابقة");
    static inline const QString back = QStringLiteral("رجوع");
    static inline const QString emptyArchive = QStringLiteral("لا تحديثات مسجّلة بعد.");
    static inline const QString updateTitle = QStringLiteral("تحديث جديد متاح");
    static inline const QString updateNow = QStringLiteral("تحديث الآن");
    static inline const QString later = QStringLiteral("لاحقًا");
    static inline const QString ok = QStringLiteral("حسنًا");
    static inline const QString close = QStringLiteral("إغلاق");
};

struct NoticeGlyph
{
    char32_t codePoint = 0xF005;
    bool solid = false;
    bool operator==(const NoticeGlyph&) const = default;
};

// The glyph of an item's icon key; any other key, the empty one too, the regular star.
NoticeGlyph noticeGlyph(const QString& key);

// The glow behind a sheet: the accent with its opacity replaced (0.08 and 0.13 when dark, 0.12
// and 0.17 when light).
struct NoticeGlowColours
{
    QColor base;
    QColor blob;
};
NoticeGlowColours noticeGlowColours(const QColor& accent, bool dark);

// The two blobs at a drift value (0..1, one cycle in 18 s): centres and radii as fractions of
// the sheet's width and height.
struct NoticeBlob
{
    QPointF centre; // x of the width, y of the height
    double radius;  // of the width
    double opacity; // of the blob colour's
};
NoticeBlob noticeBlob(int which, double drift);

// The rows' entrance: row i starts at 40 ms × min(i, 14) and runs 420 ms on an out-cubic curve,
// rising from 0.12 of its height below its place; the whole lasts 980 ms.
struct NoticeRise
{
    static constexpr int kStepMs = 40;
    static constexpr int kLastStep = 14;
    static constexpr int kRunMs = 420;
    static constexpr int kEntranceMs = kLastStep * kStepMs + kRunMs;
    static constexpr double kDriftMs = 18'000;
    static constexpr double kDriftStart = 0.2;

    static int startMs(int row);
    // 0 before the row starts, 1 in place (also with animations off).
    static double progress(int row, qint64 elapsedMs, bool reducedMotion = false);
    // Below its place, as a fraction of its height.
    static double offset(int row, qint64 elapsedMs, bool reducedMotion = false);
};

} // namespace sq
