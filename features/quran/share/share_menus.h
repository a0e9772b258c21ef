#pragma once

// The reader's share and export menus, as glass menus in the reader's share theme: the ayah
// (or passage) share menu anchored on the control that opened it, and a surah's export menu
// growing from the window's centre.

#include "features/quran/share/share_texts.h"

#include <QtCore/QFuture>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

class QQuickItem;

namespace sq {

struct GlassMenuAction;

// The export menu's values, in its order.
enum class SurahExportChoice { images, pdf };

inline constexpr int kSurahImagesMaxPages = 12;

// After text went out through the share (on this desktop: to the clipboard), with the copy glyph.
inline QString sharedTextCopiedToast() { return QStringLiteral("نُسخ النص، الصقه حيث تريد"); }
inline constexpr int kShareCopyIcon = 0xF0C5;

// "مشاركة الآية" (or "مشاركة المقطع" for a passage): a picture, the text, the picture studio.
QList<GlassMenuAction> ayahShareActions();
QString ayahShareTitle(bool passage);

// The export menu's two-line note: "من أول صفحة في السورة إلى آخر آية فيها: " + the count in
// Arabic-Indic digits, whatever the numerals setting, + " صفحة" (1), " صفحتان" (2) or
// " صفحات", then "سورة واحدة في كل تصدير، وصفحاتها صور بدقة الشاشة".
QString surahExportNote(int pageCount);
// "ملف PDF" always; "صور الصفحات" only up to 12 pages (its subtitle says why otherwise).
QList<GlassMenuAction> surahExportActions(int pageCount);

QFuture<std::optional<ShareChoice>> showAyahShareSheet(QQuickItem* context, std::optional<QRectF> anchor,
                                                       bool passage = false);
QFuture<std::optional<SurahExportChoice>> showSurahExportSheet(QQuickItem* context, int pageCount, const QString& name);

} // namespace sq
