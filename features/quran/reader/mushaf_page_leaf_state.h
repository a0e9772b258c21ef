#pragma once

#include "features/quran/controller/quran_controller.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_landscape_scroll.h"
#include "features/quran/reader/leaf_accessibility.h"
#include "features/quran/reader/leaf_guide_hooks.h"
#include "features/quran/reader/leaf_hover.h"
#include "features/quran/reader/leaf_page_cards.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/leaf_reflow_hosting.h"
#include "features/quran/reader/leaf_tray_ahead.h"
#include "features/quran/reader/leaf_tray_publisher.h"
#include "features/quran/reader/leaf_tray_walk.h"
#include "features/quran/reader/leaf_tray_room.h"
#include "features/quran/reader/leaf_word_card.h"
#include "features/quran/reader/leaf_zoom_gestures.h"
#include "features/quran/reader/page_leaf_geometry.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>

namespace sq {

class ExportProgressOverlay;

// The state of one page leaf: its page data (metrics, ayah regions, page chrome), loaded
// together for the current page and dropped when they answer for an earlier one; and its
// geometry for the last layout (insets, the page image rectangle, the vertical stretch, the
// paper rectangle). MushafPageLeaf.qml binds the page body to it. The leaf reaches the
// screen only through `screen` (zoom registration, image and paper rectangles).
class MushafPageLeafState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // Kept hidden by its list for another page (the list's pool): the leaf lets go of the
    // screen meanwhile (selection, zoom, hand-overs, tour targets) and takes it up again when
    // it is shown, for whatever page it then has (mushaf_page_leaf_pool.cpp).
    Q_PROPERTY(bool pooled READ pooled WRITE setPooled NOTIFY pooledChanged)
    Q_PROPERTY(sq::QuranController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(sq::MushafReaderScreenState* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(QObject* zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    // The layout's inputs.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY layoutInputsChanged)
    Q_PROPERTY(QSizeF window READ window WRITE setWindow NOTIFY layoutInputsChanged)
    Q_PROPERTY(double safeLeft READ safeLeft WRITE setSafeLeft NOTIFY layoutInputsChanged)
    Q_PROPERTY(double safeTop READ safeTop WRITE setSafeTop NOTIFY layoutInputsChanged)
    Q_PROPERTY(double safeRight READ safeRight WRITE setSafeRight NOTIFY layoutInputsChanged)
    Q_PROPERTY(double safeBottom READ safeBottom WRITE setSafeBottom NOTIFY layoutInputsChanged)
    Q_PROPERTY(bool twoPageSpread READ twoPageSpread WRITE setTwoPageSpread NOTIFY layoutInputsChanged)
    Q_PROPERTY(bool pageChromeEnabled READ pageChromeEnabled WRITE setPageChromeEnabled NOTIFY layoutInputsChanged)
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY layoutInputsChanged)
    // A continuous slot's page width (0: none), stretch and reserved height.
    Q_PROPERTY(double continuousWidth READ continuousWidth WRITE setContinuousWidth NOTIFY layoutInputsChanged)
    Q_PROPERTY(double continuousStretch READ continuousStretch WRITE setContinuousStretch NOTIFY layoutInputsChanged)
    Q_PROPERTY(double continuousReserve READ continuousReserve WRITE setContinuousReserve NOTIFY layoutInputsChanged)
    // Half of a spread: the spread's size (empty: none) and the leaf's offset in it; the tray
    // is then published to the spread (LeafTrayPublisher).
    Q_PROPERTY(QSizeF spreadTraySize READ spreadTraySize WRITE setSpreadTraySize NOTIFY spreadTrayChanged)
    Q_PROPERTY(QPointF spreadTrayOrigin READ spreadTrayOrigin WRITE setSpreadTrayOrigin NOTIFY spreadTrayChanged)

    // The layout's results.
    Q_PROPERTY(double aspect READ aspect NOTIFY geometryChanged)
    Q_PROPERTY(QRectF imageRect READ imageRect NOTIFY geometryChanged)
    // The image rectangle, or where the whole printed page stands while the frame shows.
    Q_PROPERTY(QRectF paperRect READ paperRect NOTIFY paperRectChanged)
    Q_PROPERTY(double verticalStretch READ verticalStretch NOTIFY geometryChanged)
    Q_PROPERTY(bool oddPage READ oddPage NOTIFY pageChanged)
    // The full-page frame: the leaf's geometry (an SdqFullPageGeometryPtr; empty without a
    // placement for the page or before the placement table has loaded) and the frame amount.
    Q_PROPERTY(QVariant fullGeometry READ fullGeometryValue NOTIFY fullGeometryChanged)
    Q_PROPERTY(bool framed READ framed NOTIFY fullGeometryChanged)
    Q_PROPERTY(double frameAmount READ frameAmount NOTIFY frameAmountChanged)
    // The page data.
    Q_PROPERTY(bool dataLoaded READ dataLoaded NOTIFY dataChanged)
    Q_PROPERTY(int regionCount READ regionCount NOTIFY dataChanged)
    // The page's regions as one value (an AyahRegionList) that keeps its identity until they
    // load again: the mark washes repaint on a new list only.
    Q_PROPERTY(QVariant regionList READ regionListValue NOTIFY dataChanged)
    Q_PROPERTY(QString surahName READ surahName NOTIFY dataChanged)
    Q_PROPERTY(int juz READ juz NOTIFY dataChanged)
    Q_PROPERTY(bool hasChrome READ hasChrome NOTIFY dataChanged)
    // The user's marks on the ayahs of this page, in the page's order: each a map of surah,
    // ayah, colour (the palette index), note, solid and wash (the palette's colours).
    Q_PROPERTY(QVariantList ayahMarks READ ayahMarksValue NOTIFY ayahMarksChanged)
    // The selection on this page, and the item its toasts and sheets are shown over.
    Q_PROPERTY(sq::LeafSelection* selection READ selection CONSTANT)
    Q_PROPERTY(sq::LeafAyahActions* actions READ actions CONSTANT)
    // The surah and division cards of the printed page and the leaf's recitation starts.
    Q_PROPERTY(sq::LeafPageCards* cards READ cards CONSTANT)
    // The leaf's spoken label and its actions for a screen reader.
    Q_PROPERTY(sq::LeafAccessibility* accessibility READ accessibility CONSTANT)
    // The desktop's glow over the ayah under the mouse.
    Q_PROPERTY(sq::LeafHover* hover READ hover CONSTANT)
    // The word card and word strip of the selection, and their word audio.
    Q_PROPERTY(sq::LeafWordCard* wordCard READ wordCard CONSTANT)
    // The room a tall single page makes for its docked tray: the page's shift, the hidden lines.
    Q_PROPERTY(sq::LeafTrayRoom* room READ room CONSTANT)
    // The landscape scroll view of a short window wider than tall (inactive otherwise).
    Q_PROPERTY(sq::LeafLandscapeScroll* landscape READ landscape CONSTANT)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // Who owns the zoom viewer's gestures, their settle, glide and edge turn, the double tap
    // (mushaf_page_leaf_zoom.cpp).
    Q_PROPERTY(sq::LeafZoomGestures* zoomGestures READ zoomGestures CONSTANT)
    // The screen's tray host of the reflowed text (a ReflowTrayHost), or null: a leaf given one
    // draws no page and hosts the tray of the reflowed words pressed (LeafReflowHosting).
    Q_PROPERTY(QObject* reflowHost READ reflowHost WRITE setReflowHost NOTIFY reflowHostChanged)
    // The recitation word frame's WordIndexLoader: wordIndexForPage of this leaf.
    Q_PROPERTY(QVariant wordIndexLoader READ wordIndexLoader CONSTANT)
    // The leaf keeps its tray made ahead, hidden between selections (LeafTrayAhead).
    Q_PROPERTY(bool trayAhead READ trayAhead NOTIFY trayAheadChanged)

public:
    explicit MushafPageLeafState(QObject* parent = nullptr);
    ~MushafPageLeafState() override;

    void classBegin() override {}
    void componentComplete() override;

    int page() const { return m_page; }
    void setPage(int page);
    bool pooled() const { return m_pooled; }
    void setPooled(bool pooled);
    QuranController* controller() const { return m_controller; }
    void setController(QuranController* controller);
    MushafReaderScreenState* screen() const { return m_screen; }
    void setScreen(MushafReaderScreenState* screen);
    QObject* zoom() const { return m_zoom; }
    void setZoom(QObject* zoom);

    QSizeF size() const { return m_inputs.size; }
    void setSize(QSizeF size);
    QSizeF window() const { return m_inputs.window; }
    void setWindow(QSizeF window);
    double safeLeft() const { return m_safeLeft; }
    void setSafeLeft(double v);
    double safeTop() const { return m_safeTop; }
    void setSafeTop(double v);
    double safeRight() const { return m_safeRight; }
    void setSafeRight(double v);
    double safeBottom() const { return m_safeBottom; }
    void setSafeBottom(double v);
    bool twoPageSpread() const { return m_inputs.twoPageSpread; }
    void setTwoPageSpread(bool on);
    bool pageChromeEnabled() const { return m_inputs.pageChromeEnabled; }
    void setPageChromeEnabled(bool on);
    bool continuous() const { return m_continuous; }
    void setContinuous(bool on);
    double continuousWidth() const { return m_inputs.continuousWidth.value_or(0); }
    void setContinuousWidth(double width);
    double continuousStretch() const { return m_inputs.continuousStretch; }
    void setContinuousStretch(double stretch);
    double continuousReserve() const { return m_inputs.continuousReserve; }
    void setContinuousReserve(double reserve);
    QSizeF spreadTraySize() const { return m_spreadTraySize; }
    void setSpreadTraySize(QSizeF size);
    QPointF spreadTrayOrigin() const { return m_spreadTrayOrigin; }
    void setSpreadTrayOrigin(QPointF origin);
    LeafTrayPublisher* trayPublisher() const { return m_trayPublisher; }
    LeafTrayRoom* room() const { return m_room; }
    // Plans the tray's room for the selection and layout now.
    void planTrayRoom();

    double aspect() const;
    QRectF imageRect() const { return m_imageRect; }
    QRectF paperRect() const;
    const SdqFullPageGeometryPtr& fullGeometry() const { return m_fullGeometry; }
    QVariant fullGeometryValue() const;
    bool framed() const { return bool(m_fullGeometry); }
    // The screen's frame amount, 0 without a controller.
    double frameAmount() const;
    // The leaf's maps into the text body at the frame amount (the identity without a frame).
    LeafBodyTransform bodyTransform() const;
    QMarginsF insets() const { return m_insets; }
    double verticalStretch() const { return m_verticalStretch; }
    bool oddPage() const { return m_page % 2 == 1; }

    bool dataLoaded() const { return m_dataLoaded; }
    int regionCount() const { return int(m_regions.size()); }
    const QList<LibyanAyahRegion>& regions() const { return m_regions; }
    const std::optional<LibyanPageMetrics>& metrics() const { return m_metrics; }
    const std::optional<MushafPageChrome>& chrome() const { return m_chrome; }
    QString surahName() const { return m_chrome ? m_chrome->surahName : QString(); }
    int juz() const { return m_chrome ? m_chrome->juz : 0; }
    bool hasChrome() const { return m_chrome.has_value(); }
    const QList<AyahMark>& pageMarks() const { return m_pageMarks; }
    QVariantList ayahMarksValue() const;
    QVariant regionListValue() const;

    LeafSelection* selection() const { return m_selection; }
    LeafAyahActions* actions() const { return m_actions; }
    LeafPageCards* cards() const { return m_cards; }
    LeafAccessibility* accessibility() const { return m_accessibility; }
    LeafHover* hover() const { return m_hover; }
    LeafGuideHooks* guideHooks() const { return m_guideHooks; }
    LeafWordCard* wordCard() const { return m_wordCard; }
    LeafLandscapeScroll* landscape() const { return m_landscape; }
    // The size of the page's own coordinates: the leaf, or the landscape page's scroll content.
    QSizeF pageSize() const;
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    QObject* reflowHost() const { return m_hosting->host(); }
    void setReflowHost(QObject* host);
    bool hosted() const { return m_hosting->hosting(); }
    LeafReflowHosting* hosting() const { return m_hosting; }
    // The page's words (the leaf keeps the last index it was given).
    QFuture<MushafWordIndexPtr> wordIndexForPage();
    QVariant wordIndexLoader();

    // The gesture surface's events, in leaf coordinates. A tap nobody takes answers false
    // (the view then toggles the bars).
    void gestureLongPressStart(QPointF local, QPointF global);
    void gestureLongPressMove(QPointF local);
    void gestureLongPressEnd();
    void gestureSecondaryTapDown(QPointF local, QPointF global);
    bool gestureTap(QPointF local);
    // A leaf point in the zoomed page's coordinates.
    Q_INVOKABLE QPointF scenePoint(QPointF local) const { return m_selection->sceneOf(local); }
    // The same point in the text body as it stands at frame amount 0.
    Q_INVOKABLE QPointF bodyPoint(QPointF local) const { return bodyTransform().toBody(scenePoint(local), frameAmount()); }

    LeafZoomGestures* zoomGestures() const { return m_zoomGestures; }
    bool trayAhead() const { return m_trayAhead->wanted(); }

    // A leaf point as page fractions, or null outside the page image.
    Q_INVOKABLE QVariant normalizedPoint(QPointF point) const;
    // After the frame, the image rectangle of `item`'s coordinates in the window, to the
    // screen (the pagers' leaves only). The leaf reports its view's on its own: on every new
    // layout, when its page becomes the current one or the pager comes to rest on it, and
    // when its zoom comes back to rest.
    Q_INVOKABLE void reportImageRect(QQuickItem* item);
    // The tour's surah header and ayah as window rectangles (null when there is none).
    Q_INVOKABLE QVariant guideHeaderRect() const;
    Q_INVOKABLE QVariant guideAyahRect() const;

signals:
    void pageChanged();
    void pooledChanged();
    void controllerChanged();
    void screenChanged();
    void zoomChanged();
    void layoutInputsChanged();
    void geometryChanged();
    void dataChanged();
    void ayahMarksChanged();
    void viewChanged();
    void spreadTrayChanged();
    void paperRectChanged();
    void fullGeometryChanged();
    void frameAmountChanged();
    void reflowHostChanged();
    void trayAheadChanged();

private:
    LeafTrayPublisher::Ports trayPublisherPorts();
    // The surah's vocalised name ("" when the surahs are not loaded).
    QString surahNameOf(int surah) const;
    void loadPageData();
    void relayout();
    void registerZoomUnder(int page, bool attach);
    // The screen's marks of the ayahs with a region on this page.
    void pickPageMarks();
    LeafSelection::Ports selectionPorts();
    LeafReflowHosting::Ports hostingPorts();
    LeafWordCard::Ports wordCardPorts();
    // mushaf_page_leaf_cards.cpp
    LeafPageCards::Ports cardPorts();
    // The selection's presses on a frame medallion and on a surah header open the cards.
    void addCardHooks(LeafSelection::Ports& ports);
    LeafAccessibility::Ports accessibilityPorts();
    // mushaf_page_leaf_hover.cpp
    LeafHover::Ports hoverPorts();
    LeafGuideHooks::Ports guideHookPorts();
    // The gesture surface of the leaf's view (the tour's page and the outlines' space).
    QQuickItem* gestureItem() const;
    LeafLandscapeScroll::Ports landscapePorts();
    LeafZoomGestures::Ports zoomGesturePorts();
    // Takes a tray handed to this page once its regions are loaded.
    void takeHandedTray();
    void followScreen();
    void followZoom();
    void reportOwnImageRect();
    void reportPaperRect();
    // The full-page geometry for the last layout; the frame controller's signals.
    void refreshFullGeometry();
    void followFullPage();
    // The page is the screen's current one and its pager is at rest.
    bool restingCurrent() const;

    // What the leaf holds on the screen, taken up when it is shown and let go when it is pooled.
    void takeUpScreen();
    void letGoOfScreen();
    // The page data of another page is no answer for this one.
    void forgetPageData();

    int m_page = 1;
    QPointer<QuranController> m_controller;
    QPointer<MushafReaderScreenState> m_screen;
    QPointer<QObject> m_zoom;
    // Complete and not pooled: the leaf is on the screen's books.
    bool m_shown = false;
    bool m_completed = false;
    bool m_pooled = false;

    PageLeafGeometry::LeafInputs m_inputs;
    double m_safeLeft = 0, m_safeTop = 0, m_safeRight = 0, m_safeBottom = 0;
    bool m_continuous = false;
    QMarginsF m_insets;
    QRectF m_imageRect;
    double m_verticalStretch = 1.0;
    std::optional<LeafLandscapeLayout> m_landscapeLayout;
    SdqFullPageGeometryPtr m_fullGeometry;
    QPointer<QObject> m_fullPage;
    QList<QMetaObject::Connection> m_fullPageSubs;

    // Moves with every load, so answers for an earlier page are dropped.
    quint64 m_loadGeneration = 0;
    bool m_dataLoaded = false;
    std::optional<LibyanPageMetrics> m_metrics;
    QList<LibyanAyahRegion> m_regions;
    std::optional<MushafPageChrome> m_chrome;
    QList<AyahMark> m_pageMarks;
    QMetaObject::Connection m_marksSub;
    QMetaObject::Connection m_zoomSub;
    bool m_zoomAtRest = true;
    QList<QMetaObject::Connection> m_screenSubs;
    QPointer<QQuickItem> m_view;
    LeafSelection* m_selection = nullptr;
    LeafReflowHosting* m_hosting = nullptr;
    LeafAyahActions* m_actions = nullptr;
    LeafPageCards* m_cards = nullptr;
    // The running export's overlay over the window.
    std::unique_ptr<ExportProgressOverlay> m_exportProgress;
    LeafAccessibility* m_accessibility = nullptr;
    LeafHover* m_hover = nullptr;
    LeafGuideHooks* m_guideHooks = nullptr;
    LeafWordCard* m_wordCard = nullptr;
    LeafTrayPublisher* m_trayPublisher = nullptr;
    LeafTrayWalk* m_trayWalk = nullptr;
    LeafTrayAhead* m_trayAhead = nullptr;
    LeafTrayRoom* m_room = nullptr;
    QSizeF m_spreadTraySize;
    QPointF m_spreadTrayOrigin;
    LeafLandscapeScroll* m_landscape = nullptr;
    LeafZoomGestures* m_zoomGestures = nullptr;
    MushafZoomGlide* m_glide = nullptr;
    // The word positions a handed tray selects once its ayah is selected.
    std::optional<std::pair<LibyanAyahRegion, QList<int>>> m_handedWords;
};

} // namespace sq
