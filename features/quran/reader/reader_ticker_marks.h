#pragma once

// The page ticker's juz and hizb marks: asked for by the ticker when it first needs them,
// loaded once per screen for the edition "sadafiyyah" from the thumun table (the first thumun
// of every hizb, its opening page through the controller's memo of opening locations, a
// juz's first thumun marking a juz page, every other a hizb page). An empty table leaves
// the marks empty and forgets the edition, so a later request tries again; a screen gone, or
// the edition changed, while loading publishes nothing. The screen state composes one. UI
// thread only.

#include "data/quran/thumun_model.h"
#include "features/quran/chrome/ticker/page_ticker_marks.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class ReaderTickerMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    // {juzPages: [...], hizbPages: [...]}, or null before the first load.
    Q_PROPERTY(QVariant marks READ marksValue NOTIFY marksChanged)

public:
    static QString edition() { return QStringLiteral("sadafiyyah"); }

    // Empty ports: mounted, an empty thumun table.
    struct Ports
    {
        std::function<bool()> mounted;
        std::function<QList<ThumunModel>()> firstThumnPerHizb;
        std::function<QList<ThumunModel>()> firstThumnPerJuz;
        // The controller's memo: each thumun resolved once, shared by every caller.
        std::function<QFuture<std::optional<ThumnOpeningLocation>>(const ThumunModel& thumn)> openingLocation;
    };

    explicit ReaderTickerMarks(Ports ports, QObject* parent = nullptr);

    // The ticker's request: loads the marks unless they are loaded (or loading) already.
    Q_INVOKABLE void ensureTickerMarks();
    // Completes when the load has ended (published or not).
    QFuture<void> loadTickerMarks();

    const std::optional<PageTickerMarks>& marks() const { return m_marks; }
    QVariant marksValue() const;
    const QString& loadedEdition() const { return m_edition; }
    int loads() const { return m_loads; }
    // Another edition's marks are asked for: a load under way publishes nothing.
    void setEditionForTesting(const QString& edition) { m_edition = edition; }
    void dispose() { m_disposed = true; }

signals:
    void marksChanged();

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }

    Ports m_ports;
    bool m_disposed = false;
    QString m_edition;
    std::optional<PageTickerMarks> m_marks;
    int m_loads = 0;
};

} // namespace sq
