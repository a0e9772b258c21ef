#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class MushafPageLeafState;
class QuranAudioService;
class SettingsController;

// What one leaf washes over its page, picked from the reader's state: the regions on this
// page of the picked ayah range, the highlighted ayah with the key of its entrance fade, and
// the recited ayah with its alphas. A tap on the recited wash dismisses it for that ayah on
// this leaf; the next recited ayah shows again. MushafPageLeaf.qml binds the painters to it.
class PageLeafOverlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafPageLeafState* leaf READ leaf WRITE setLeaf NOTIFY leafChanged)
    // An AyahRegionList, a new list on every change of the range or of the page's regions.
    Q_PROPERTY(QVariant rangeRegions READ rangeRegionsValue NOTIFY rangeChanged)
    // A range is picked on this page (the wash is hidden otherwise: an empty painted item
    // would still be redrawn with the page).
    Q_PROPERTY(bool rangeShown READ rangeShown NOTIFY rangeChanged)
    // The controller's highlighted region (a LibyanAyahRegion) or null, and its fade key
    // "surah:ayah-page-serial" (empty without a highlight).
    Q_PROPERTY(QVariant highlightRegion READ highlightRegionValue NOTIFY highlightChanged)
    Q_PROPERTY(QString highlightKey READ highlightKey NOTIFY highlightChanged)
    // The recited ayah's region on this page or null, its fade key "audio-surah:ayah-page" and
    // its alphas.
    Q_PROPERTY(QVariant recitedRegion READ recitedRegionValue NOTIFY recitedChanged)
    Q_PROPERTY(QString recitedKey READ recitedKey NOTIFY recitedChanged)
    Q_PROPERTY(double recitedBaseAlpha READ recitedBaseAlpha NOTIFY recitedChanged)
    Q_PROPERTY(double recitedPeakAlpha READ recitedPeakAlpha NOTIFY recitedChanged)
    // Whether the recitation word frame shows a word (fainter recited wash).
    Q_PROPERTY(bool wordFrameActive READ wordFrameActive WRITE setWordFrameActive NOTIFY recitedChanged)
    Q_PROPERTY(int highlightFadeMs READ highlightFadeMs CONSTANT)
    Q_PROPERTY(int recitedFadeMs READ recitedFadeMs CONSTANT)

public:
    static constexpr int kHighlightFadeMs = 260;
    static constexpr int kRecitedFadeMs = 220;

    struct RecitedAlphas
    {
        double base = 0;
        double peak = 0;
    };
    static RecitedAlphas recitedAlphas(bool wordFrameActive, bool playing);

    explicit PageLeafOverlays(QObject* parent = nullptr);

    int highlightFadeMs() const { return kHighlightFadeMs; }
    int recitedFadeMs() const { return kRecitedFadeMs; }

    MushafPageLeafState* leaf() const { return m_leaf; }
    void setLeaf(MushafPageLeafState* leaf);

    const QList<LibyanAyahRegion>& rangeRegions() const { return m_rangeRegions; }
    QVariant rangeRegionsValue() const;
    bool rangeShown() const { return !m_rangeRegions.isEmpty(); }
    const std::optional<LibyanAyahRegion>& highlightRegion() const { return m_highlight; }
    QVariant highlightRegionValue() const;
    QString highlightKey() const { return m_highlightKey; }
    const std::optional<LibyanAyahRegion>& recitedRegion() const { return m_recited; }
    QVariant recitedRegionValue() const;
    QString recitedKey() const { return m_recitedKey; }
    double recitedBaseAlpha() const { return m_recitedAlphas.base; }
    double recitedPeakAlpha() const { return m_recitedAlphas.peak; }
    bool wordFrameActive() const { return m_wordFrameActive; }
    void setWordFrameActive(bool on);
    // The key text of the recited ayah the user dismissed on this leaf, or empty.
    QString dismissedAudioAyah() const { return m_dismissedAudioAyah; }

    // The tap on the recited wash: clears the controller's highlight and keeps that ayah's
    // wash hidden on this leaf.
    Q_INVOKABLE void dismissRecited();

signals:
    void leafChanged();
    void rangeChanged();
    void highlightChanged();
    void recitedChanged();

private:
    void subscribe();
    void pickRange();
    void pickHighlight();
    void pickRecited();
    const LibyanAyahRegion* regionOnPage(int surah, int ayah) const;

    QPointer<MushafPageLeafState> m_leaf;
    QPointer<QuranAudioService> m_audio;
    QPointer<SettingsController> m_settings;
    QList<QMetaObject::Connection> m_subscriptions;

    QList<LibyanAyahRegion> m_rangeRegions;
    std::optional<LibyanAyahRegion> m_highlight;
    QString m_highlightKey;
    std::optional<LibyanAyahRegion> m_recited;
    QString m_recitedKey;
    RecitedAlphas m_recitedAlphas;
    bool m_wordFrameActive = false;
    QString m_dismissedAudioAyah;
};

} // namespace sq
