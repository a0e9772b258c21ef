#pragma once

// The full-page frame's art: the placement table, loaded once per process from the
// application's own assets (not the page-patch overlay) and then read synchronously.

#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include "core/async/memo.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace sq {

class SdqFullPageArt : public QObject
{
    Q_OBJECT
    // Moves once each load attempt has finished, after `loaded` is set.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr char kPlacementKey[] = "assets/images/mushaf_libya/full_page/placement.json.br";
    static constexpr qint64 kPlacementInflateCap = 16 * 1024 * 1024;

    // The placement asset's bytes; empty: the application's asset bundle.
    using ReadPlacement = std::function<QFuture<QByteArray>()>;
    explicit SdqFullPageArt(ReadPlacement read = {}, QObject* parent = nullptr);

    // The process's art, made on first use on the interface thread.
    static SdqFullPageArt& instance();

    // The table: the first call starts the only load, every caller gets a future of its own.
    // Never fails: anything wrong gives the empty table.
    QFuture<SdqFullPageDataPtr> data();
    // The table once the load has finished; null before (no page has frame art yet).
    SdqFullPageDataPtr loaded() const { return m_loaded; }
    int revision() const { return m_revision; }

    // Inflates (at most 16 MiB) and parses the asset; the empty table for anything wrong,
    // with the reason in `why`.
    static SdqFullPageDataPtr decodePlacement(const QByteArray& brotli, QString* why = nullptr);

    // Asks for the frame art ahead of its first use. Counted until the frame art is drawn.
    void warm() { ++m_warmCalls; }
    int warmCalls() const { return m_warmCalls; }

signals:
    void revisionChanged();

private:
    QFuture<SdqFullPageDataPtr> loadData();

    ReadPlacement m_read;
    Memo<SdqFullPageDataPtr> m_data;
    SdqFullPageDataPtr m_loaded;
    int m_revision = 0;
    int m_warmCalls = 0;
};

} // namespace sq
