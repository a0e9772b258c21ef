#pragma once

// The reciters tab's state: every voice the download controller offers, in the user's
// arrangement, as the tiles of the chosen layout (with the selected and playing marks); the
// selected reciter's card (its surahs on the device, from a download watcher); the collection
// header's subtitle and whether a saved order can be reset; the catalogue's state when nothing
// is offered; the arranging mode; and the tab's actions: refresh (the catalogue, then every
// surah state), choose a layout, store a move, reset the order with an undo, open a voice.
// The playing mark follows the play queue: a paused, completed or failed queue keeps it, only
// an idle one clears it. QML: QuranRecitersScreenState inside QuranRecitersScreen.

#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/arrangement/reciter_slot_geometry.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ListeningEnginePort;
class QuranAudioService;
class ReciterDownloadsPort;
class SurahDownloadWatcher;

namespace reciters_tab_texts {
inline const QString kResetDone = QStringLiteral("عاد الترتيب الافتراضي");
inline const QString kUndo = QStringLiteral("تراجع");
inline constexpr int kResetToastMs = 5000;
} // namespace reciters_tab_texts

class QuranRecitersScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The content width (the tab body less its side insets) and the text scale.
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY geometryChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY geometryChanged)
    Q_PROPERTY(sq::ReciterSlotGeometry geometry READ geometry NOTIFY geometryChanged)
    Q_PROPERTY(bool compactCells READ compactCells NOTIFY geometryChanged)
    // The layout by its position: two columns, three columns, list, names.
    Q_PROPERTY(int layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(bool rowLayout READ rowLayout NOTIFY layoutChanged)
    Q_PROPERTY(bool arranging READ arranging WRITE setArranging NOTIFY arrangingChanged)
    // The tiles: {id, name, imageUrl, selected, isNew, incomplete, playing, subtitle,
    // shortSubtitle, compactSubtitle}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
    Q_PROPERTY(int count READ count NOTIFY cellsChanged)
    Q_PROPERTY(QString collectionSubtitle READ collectionSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(bool resetOffered READ resetOffered NOTIFY orderChanged)
    Q_PROPERTY(QString playingReciterId READ playingReciterIdOrEmpty NOTIFY playingChanged)
    // The selected reciter's card.
    Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedImageUrl READ selectedImageUrl NOTIFY selectedChanged)
    Q_PROPERTY(double selectedFraction READ selectedFraction NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY selectedChanged)
    // Nothing offered: loading (no message) or failed (its message and a retry).
    Q_PROPERTY(bool catalogueLoading READ catalogueLoading NOTIFY catalogueChanged)
    Q_PROPERTY(QString catalogueMessage READ catalogueMessage NOTIFY catalogueChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool hasEngine READ hasEngine NOTIFY engineChanged)
    Q_PROPERTY(QObject* engine READ engineObject NOTIFY engineChanged)

public:
    explicit QuranRecitersScreenState(QObject* parent = nullptr);
    // Tests hand in their doubles (not owned; they outlive the state).
    QuranRecitersScreenState(ReciterDownloadsPort& downloads, ListeningEnginePort& engine, ReciterArrangement& arrangement,
                             QObject* parent = nullptr);
    ~QuranRecitersScreenState() override;

    // Moves the state onto other ports (the views' tests hand in their doubles).
    void usePorts(ReciterDownloadsPort& downloads, ListeningEnginePort& engine, ReciterArrangement& arrangement);
    // The number of surahs in the Quran text (the fallback total of a voice offering all).
    void setQuranSurahCount(std::function<int()> count) { m_quranSurahCount = std::move(count); }

    double contentWidth() const { return m_width; }
    void setContentWidth(double width);
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    ReciterSlotGeometry geometry() const;
    bool compactCells() const;
    int layout() const;
    bool rowLayout() const;
    bool arranging() const { return m_arranging; }
    void setArranging(bool arranging);
    const QVariantList& cells() const { return m_cells; }
    int count() const { return int(m_cells.size()); }
    QString collectionSubtitle() const;
    bool resetOffered() const;
    const std::optional<QString>& playingReciterId() const { return m_playing; }
    QString playingReciterIdOrEmpty() const { return m_playing.value_or(QString()); }
    bool hasSelected() const { return m_selected.has_value(); }
    QString selectedId() const;
    QString selectedName() const;
    QString selectedImageUrl() const;
    int selectedTotal() const;
    double selectedFraction() const;
    QString selectedLine() const;
    bool catalogueLoading() const;
    QString catalogueMessage() const;
    bool refreshing() const { return m_refreshing; }
    bool hasEngine() const;
    QObject* engineObject() const;
    SurahDownloadWatcher* watcher();

    // Pull to refresh: the catalogue, then every surah state (not after a failed catalogue).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retryCatalogue();
    // By position; the active layout stores nothing.
    Q_INVOKABLE void chooseLayout(int layout);
    // The voice at `from` now stands at `to`: stored as the whole order.
    Q_INVOKABLE void reorder(int from, int to);
    // Back to the catalogue's order, with an undo toast; nothing without a saved order.
    Q_INVOKABLE void resetOrder();
    // The toast's undo: the order saved before the reset, again.
    Q_INVOKABLE void undoReset();
    // Selects the voice and opens its page.
    Q_INVOKABLE void open(const QString& reciterId);
    Q_INVOKABLE void openSelected();

signals:
    void geometryChanged();
    void layoutChanged();
    void arrangingChanged();
    void cellsChanged();
    void subtitleChanged();
    void orderChanged();
    void playingChanged();
    void selectedChanged();
    void catalogueChanged();
    void refreshingChanged();
    void engineChanged();
    // icon: "undo", "info"; an action label asks the view for a button that calls undoReset.
    void toastRequested(const QString& text, const QString& icon, int durationMs, const QString& actionLabel);

private:
    void connectPorts();
    void attachEngine();
    void onPlayback();
    void rebuildCells();
    void rebuildSelected();
    void setRefreshing(bool refreshing);

    std::unique_ptr<ReciterDownloadsPort> m_ownDownloads;
    std::unique_ptr<ListeningEnginePort> m_ownEngine;
    ReciterDownloadsPort* m_downloads = nullptr;
    ListeningEnginePort* m_engine = nullptr;
    ReciterArrangement* m_arrangement = nullptr;
    std::unique_ptr<SurahDownloadWatcher> m_watcher;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QuranAudioService> m_service;
    QMetaObject::Connection m_playbackConnection;
    std::function<int()> m_quranSurahCount;

    double m_width = 0;
    double m_textScale = 1;
    bool m_arranging = false;
    QVariantList m_cells;
    // The ranking's "new" mark, read once per voice.
    mutable QHash<QString, bool> m_new;
    std::optional<QString> m_playing;
    std::optional<Recitation> m_selected;
    bool m_refreshing = false;
    std::optional<QStringList> m_undoOrder;
};

} // namespace sq
