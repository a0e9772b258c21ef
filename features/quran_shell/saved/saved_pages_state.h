#pragma once

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class QuranController;
struct MushafPageChrome;

// What a saved page's card says.
struct SavedPageCard
{
    QString title;
    QString subtitle;
    bool operator==(const SavedPageCard&) const = default;
};

// The saved tab: its segment (marks or pages), the saved pages with their cards, loading
// again whenever the tab becomes active and after a removal. Each load takes a generation and
// only the newest applies, so a late answer never brings back a removed page. The surah names
// are resolved page by page afterwards, with one rebuild at the end. QML: SavedPagesState.
class SavedPagesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int segment READ segment WRITE setSegment NOTIFY segmentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(QList<int> pages READ pages NOTIFY changed)

public:
    using ReadPages = std::function<QFuture<QList<int>>()>;
    using RemovePage = std::function<QFuture<void>(int page)>;

    // Over the shared saved-pages store and the registered reader controller.
    explicit SavedPagesState(QObject* parent = nullptr);
    SavedPagesState(ReadPages read, RemovePage remove, QuranController* controller, QObject* parent = nullptr);

    // Named when the page's chrome holds a surah name.
    static SavedPageCard cardFor(int page, const std::optional<MushafPageChrome>& chrome);

    bool active() const { return m_active; }
    void setActive(bool active);
    int segment() const { return m_segment; }
    void setSegment(int segment);
    bool loading() const { return m_loading; }
    const QList<int>& pages() const { return m_pages; }
    QVariantList cards() const;

    Q_INVOKABLE void load();
    // Removes every entry of the page, tells removed(), then loads again.
    Q_INVOKABLE void remove(int page);

signals:
    void activeChanged();
    void segmentChanged();
    void changed();
    // A page was removed: the shell tells the reader.
    void removed();

private:
    void resolveNames(quint64 generation, int from, bool resolvedAny);
    std::optional<MushafPageChrome> peek(int page) const;

    ReadPages m_read;
    RemovePage m_remove;
    QPointer<QuranController> m_controller;
    bool m_active = false;
    int m_segment = 0;
    bool m_loading = true;
    QList<int> m_pages;
    quint64 m_generation = 0;
};

} // namespace sq
