#pragma once

// The go-between of the reflowed text and the reader's hidden tray leaf: the reflow view has no
// tray of its own, so a press on one of its words is handed to a leaf of the word's page that
// owns the selection and the tray as a printed leaf does. A press made before that leaf shows
// the page (or has loaded its ayahs) waits here with the hold's last move and its release, and
// is replayed once the leaf is ready. The leaf's slide and selection come back through here to
// the view. One per reader screen; UI thread only.

#include "features/quran/reflow/reflow_column.h"
#include "features/quran/reflow/reflow_selection.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPointF>

#include <optional>

namespace sq {

// What the host asks of the leaf it hands presses to (points in scene coordinates).
class ReflowHostedLeaf
{
public:
    virtual ~ReflowHostedLeaf() = default;
    virtual int hostedPage() const = 0;
    virtual bool hostedMounted() const = 0;
    // Laid out and its page's ayah regions loaded.
    virtual bool hostedReady() const = 0;
    // A hold begins its drag; then the ayah under the point is opened.
    virtual void reflowPress(QPointF point, bool hold) = 0;
    virtual void reflowHoldMove(QPointF point) = 0;
    virtual void reflowHoldEnd() = 0;
};

class ReflowTrayHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double slide READ slide WRITE setSlide NOTIFY slideChanged)
    // An ayah is selected: the reflowed text is dimmed under it.
    Q_PROPERTY(bool hasAyah READ hasAyah NOTIFY selectionChanged)

public:
    explicit ReflowTrayHost(QObject* parent = nullptr);

    double slide() const { return m_slide; }
    void setSlide(double slide);
    const ReflowSelection& selection() const { return m_selection; }
    void setSelection(const ReflowSelection& selection);
    bool hasAyah() const { return m_selection.ayah.has_value(); }
    ReflowHostedLeaf* leaf() const { return m_leaf; }
    bool hasPending() const { return m_pending.has_value(); }

    // The reflow view the queries go to (a registered ReflowColumn), or none; it is given the
    // selection as it changes.
    void setColumn(QObject* column);

    // A press on a word of `page` (a long press when `hold`): kept until that page's leaf can
    // take it; a newer press replaces it.
    Q_INVOKABLE void press(int page, QPointF point, bool hold);
    // Hands the pending press over when the attached leaf is of its page, mounted and ready.
    Q_INVOKABLE void flush();
    Q_INVOKABLE void move(QPointF point);
    Q_INVOKABLE void release();
    void attach(ReflowHostedLeaf* leaf);
    // Only the attached leaf detaches: the text slides back and the marks clear.
    void detach(ReflowHostedLeaf* leaf);

    // Through the column; none or empty without one.
    std::optional<ReflowWordHit> wordAt(QPointF point) const;
    std::optional<QRectF> wordRect(const MushafWordKey& key) const;
    QList<QRectF> ayahLines(int surah, int ayah) const;
    CoFuture<void> reveal(int surah, int ayah);

signals:
    void slideChanged();
    void selectionChanged();

private:
    struct Pending
    {
        QPointF point;
        bool hold = false;
        int page = 0;
    };
    ReflowColumn* column() const;

    double m_slide = 0;
    ReflowSelection m_selection;
    ReflowHostedLeaf* m_leaf = nullptr;
    QPointer<QObject> m_column;
    std::optional<Pending> m_pending;
    std::optional<QPointF> m_pendingMove;
    bool m_pendingRelease = false;
};

} // namespace sq
