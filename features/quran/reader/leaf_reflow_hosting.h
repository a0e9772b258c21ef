#pragma once

// A page leaf that hosts the reflowed text's tray: it draws no page, only its tray, and takes
// the presses the reflowed text hands to the screen's ReflowTrayHost. It gives the host its
// selection (the ayah, the words while they are shown, the picked range or a one-ayah range
// for a lone anchor) and the room's shift as the slide, and flushes the host's pending press
// after each layout. Host points are scene points; the leaf's are its own, `origin` apart.
// UI thread only.

#include "features/quran/reflow/reflow_selection.h"
#include "features/quran/reflow/reflow_tray_host.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPointF>

#include <functional>

namespace sq {

class AyahRangeSelection;
class LeafSelection;
class LeafTrayRoom;

class LeafReflowHosting : public QObject, public ReflowHostedLeaf
{
    Q_OBJECT

public:
    struct Ports
    {
        std::function<int()> page;
        std::function<bool()> mounted;
        // Laid out and its page's ayah regions loaded.
        std::function<bool()> ready;
        // The leaf's top left corner in the scene.
        std::function<QPointF()> origin;
        std::function<AyahRangeSelection*()> range;
        std::function<void(std::function<void()>)> afterFrame;
    };

    LeafReflowHosting(LeafSelection* selection, LeafTrayRoom* room, Ports ports, QObject* parent = nullptr);
    ~LeafReflowHosting() override;

    ReflowTrayHost* host() const { return m_host; }
    // Attaches to the host (detaching from an earlier one); null ends the hosting.
    void setHost(ReflowTrayHost* host);
    bool hosting() const { return m_host != nullptr; }

    // The leaf was laid out or its page data arrived: after the frame the selection is
    // published and a waiting press delivered.
    void laidOut();
    void publish();

    // What the host's queries answer, in the leaf's coordinates.
    std::optional<MushafWordKey> wordAt(QPointF local) const;
    QList<QRectF> ayahLines(int surah, int ayah) const;
    std::optional<QRectF> wordRect(const MushafWordKey& key) const;
    QFuture<void> reveal(int surah, int ayah);

    // ReflowHostedLeaf
    int hostedPage() const override;
    bool hostedMounted() const override;
    bool hostedReady() const override;
    void reflowPress(QPointF point, bool hold) override;
    void reflowHoldMove(QPointF point) override;
    void reflowHoldEnd() override;

    // The selection the host is given for a leaf selection and a range selection.
    static ReflowSelection selectionOf(const LeafSelection& selection, const AyahRangeSelection* range);

private:
    void followRange();
    QPointF origin() const { return m_ports.origin ? m_ports.origin() : QPointF(); }

    LeafSelection* m_selection;
    LeafTrayRoom* m_room;
    Ports m_ports;
    QPointer<ReflowTrayHost> m_host;
    QPointer<AyahRangeSelection> m_range;
    QMetaObject::Connection m_rangeSub;
};

} // namespace sq
