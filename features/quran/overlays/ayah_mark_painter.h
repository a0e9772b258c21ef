#pragma once

#include "core/kit/sparse_painted_item.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/overlays/ayah_range_highlight_item.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace sq {

// The user's marks as QML carries them: one opaque value keyed "surah:ayah".
struct AyahMarkMap
{
    QHash<QString, AyahMark> marks;
};

// Washes every marked ayah of the page in its mark colour, a highlighter pen over the printed
// page: per ayah its line rectangles grown by 1.5 and filled as one rounded outline. The
// washes of neighbouring marks overlap and add up, as each is translucent. It recomputes the
// geometry on every paint and keeps none.
class AyahMarkPainter : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // An AyahRegionList or a QList<LibyanAyahRegion>; anything else is an empty list.
    Q_PROPERTY(QVariant regions READ regionsValue WRITE setRegionsValue NOTIFY regionsChanged)
    // An AyahMarkMap, or a list of maps with "surah", "ayah" and "colour" (the leaf's marks).
    Q_PROPERTY(QVariant marks READ marksValue WRITE setMarksValue NOTIFY marksChanged)
    Q_PROPERTY(int markCount READ markCount NOTIFY marksChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY pageRectChanged)

public:
    // How far each line rectangle grows on every side.
    static constexpr double kLineGrowth = 1.5;

    struct Inputs
    {
        QList<LibyanAyahRegion> regions;
        QHash<QString, AyahMark> marks;
        int page = 0;
        QRectF pageRect;
    };

    explicit AyahMarkPainter(QQuickItem* parent = nullptr);

    // The wash of a stored colour index (clamped to the palette).
    static QColor washColour(int colourIndex);
    static void paintMarks(QPainter& painter, const Inputs& inputs);
    // Page, rectangle, the region list's identity, the number of marks or a changed colour; a
    // mark's note alone never repaints.
    static bool shouldRepaint(const Inputs& before, const Inputs& after);

    void paint(QPainter* painter) override;

    const Inputs& inputs() const { return m_inputs; }
    int repaintRequests() const { return m_repaintRequests; }

    QVariant regionsValue() const;
    void setRegionsValue(const QVariant& regions);
    void setRegions(const QList<LibyanAyahRegion>& regions);
    QVariant marksValue() const { return QVariant::fromValue(AyahMarkMap{m_inputs.marks}); }
    void setMarksValue(const QVariant& marks);
    void setMarks(const QHash<QString, AyahMark>& marks);
    int markCount() const { return int(m_inputs.marks.size()); }
    int page() const { return m_inputs.page; }
    void setPage(int page);
    QRectF pageRect() const { return m_inputs.pageRect; }
    void setPageRect(const QRectF& rect);

signals:
    void regionsChanged();
    void marksChanged();
    void pageChanged();
    void pageRectChanged();

private:
    void change(Inputs next);

    Inputs m_inputs;
    int m_repaintRequests = 0;
};

} // namespace sq
