#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// A run of consecutive ayahs of one surah.
struct AyahRange
{
    Q_GADGET
    QML_VALUE_TYPE(ayahRange)
    Q_PROPERTY(int surah MEMBER surah)
    Q_PROPERTY(int fromAyah MEMBER fromAyah)
    Q_PROPERTY(int toAyah MEMBER toAyah)

public:
    int surah = 0;
    int fromAyah = 0;
    int toAyah = 0;

    // The surah of a, from the smaller to the larger ayah number (b's surah is not consulted).
    static AyahRange between(const LibyanAyahRegion& a, const LibyanAyahRegion& b);

    bool operator==(const AyahRange&) const = default;
};

size_t qHash(const AyahRange& range, size_t seed = 0) noexcept;

// The stages of a selection: nothing, an armed first ayah, a picked range.
class AyahRangeStages
{
    Q_GADGET
    QML_NAMED_ELEMENT(AyahRangeStage)
    QML_UNCREATABLE("an enumeration")

public:
    enum Stage { Idle, Arming, Picked };
    Q_ENUM(Stage)
};
using AyahRangeStage = AyahRangeStages::Stage;

// The reader's two-step ayah range selection: a first touch on an ayah arms it (begin), a
// second touch on an ayah of the same surah picks the range (complete). One instance belongs
// to the reader controller and is shared by the page views, the range bar and the range
// highlight. `changed` follows every change, and every begin().
class AyahRangeSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by QuranController")
    Q_PROPERTY(AyahRangeStages::Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)
    Q_PROPERTY(bool isArming READ isArming NOTIFY changed)
    Q_PROPERTY(QVariant range READ rangeValue NOTIFY changed)
    Q_PROPERTY(int anchorSurah READ anchorSurah NOTIFY changed)
    Q_PROPERTY(int anchorAyah READ anchorAyah NOTIFY changed)

public:
    explicit AyahRangeSelection(QObject* parent = nullptr);

    const std::optional<LibyanAyahRegion>& anchor() const { return m_anchor; }
    const std::optional<AyahRange>& range() const { return m_range; }
    AyahRangeStage stage() const;
    bool isActive() const { return stage() != AyahRangeStage::Idle; }
    bool isArming() const { return stage() == AyahRangeStage::Arming; }

    // Arms at the region and drops any picked range; always notifies.
    void begin(const LibyanAyahRegion& region);
    // Picks the range from the anchor to the region; false (and nothing changes) without an
    // anchor or for a region of another surah. The anchor stays for a later re-pick.
    bool complete(const LibyanAyahRegion& region);
    // Drops the anchor and the range; notifies only when one was set.
    Q_INVOKABLE void clear();

    // For QML: the range, or null.
    QVariant rangeValue() const;
    // 0 without an anchor.
    int anchorSurah() const { return m_anchor ? m_anchor->surah : 0; }
    int anchorAyah() const { return m_anchor ? m_anchor->ayah : 0; }

signals:
    void changed();

private:
    std::optional<LibyanAyahRegion> m_anchor;
    std::optional<AyahRange> m_range;
};

} // namespace sq
