#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QVariant>

namespace sq {

inline constexpr int kTickerPageCount = 602;

// The 100 pages of the edition on which a surah begins, ascending (the ruler's surah ticks).
const QList<int>& tickerSurahStartPages();
bool isTickerSurahStart(int page);

// The juz and hizb pages the ruler marks, built by the reader. hizbPages holds only pages
// that are not in juzPages.
struct PageTickerMarks
{
    QSet<int> juzPages;
    QSet<int> hizbPages;

    bool operator==(const PageTickerMarks&) const = default;
    // From a map {juzPages: [...], hizbPages: [...]} (or the value itself); else empty.
    static PageTickerMarks fromVariant(const QVariant& value);
    QVariantMap toVariant() const;
};

// The lane the open panel fills: its rectangle (in the overlay's coordinates) reaches `top`
// further up and `bottom` further down.
struct TickerLane
{
    QRectF rect;
    double top = 0;
    double bottom = 0;

    bool operator==(const TickerLane&) const = default;
    QRectF reach() const { return rect.adjusted(0, -top, 0, bottom); }
};

} // namespace sq

Q_DECLARE_METATYPE(sq::PageTickerMarks)
