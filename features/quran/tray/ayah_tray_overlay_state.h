#pragma once

// The tray on screen: the view's one object. It takes the selection's geometry from the
// view, plans the room (a dock at the bottom or a place beside the ayah) for the detent it
// holds, lays the frame out on every change (layOutAyahTrayFrame), and publishes the values
// the QML places its layers at. It is its own host for the detent and the held height, owns
// the tray's state and fitting, and hands the grabber's and the carousel's events to them.

#include "features/quran/tray/ayah_tray_fitting.h"
#include "features/quran/tray/ayah_tray_frame_layout.h"
#include "features/quran/tray/ayah_tray_host.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray/tray_eight_card_layout.h"
#include "features/quran/tray/tray_tool_rows.h"
#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace sq {

class Clock;
class FrameScheduler;

// A spring curve as an easing the view's animations can run: cubic segments through the
// curve's values with its slopes, so a release keeps the finger's speed.
QEasingCurve ayahTrayEasingOf(const AyahTraySpringCurve& curve, int segments = 6);

class AyahTrayOverlayState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // What the view hands in: the selection's geometry in the tray's own coordinates.
    Q_PROPERTY(QSizeF areaSize READ areaSize WRITE setAreaSize NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY inputsChanged)
    Q_PROPERTY(QRectF anchorRect READ anchorRect WRITE setAnchorRect NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList ayahLineRects READ ayahLineRectsValue WRITE setAyahLineRects NOTIFY inputsChanged)
    // Closed, a tray its host keeps between selections rests hidden: it ignores its inputs and
    // holds no loads; opened again it starts anew for the inputs it has then. Opening is told
    // after that start, so the views' moves (off while closed) take its first places at once.
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputsChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY inputsChanged)
    Q_PROPERTY(QString ayahText READ ayahText WRITE setAyahText NOTIFY inputsChanged)
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY inputsChanged)
    Q_PROPERTY(bool inSpread READ inSpread WRITE setInSpread NOTIFY inputsChanged)
    // The room a host planned for the tray (ayahTrayRoomToMap; empty: none, the tray places
    // itself by its anchor).
    Q_PROPERTY(QVariantMap hostRoom READ hostRoom WRITE setHostRoom NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    // The host's facts of the selection: the ayah's Hafs numbers (the study content's key), the
    // first selected word's position in the ayah (0: none) and the builder of the ayah's bare
    // printed line (the study cards show it; null: none).
    Q_PROPERTY(QVariantList tafsirAyahNumbers READ tafsirAyahNumbersValue WRITE setTafsirAyahNumbers NOTIFY inputsChanged)
    Q_PROPERTY(int selectedWordPosition READ selectedWordPosition WRITE setSelectedWordPosition NOTIFY inputsChanged)
    Q_PROPERTY(QQmlComponent* ayahLine READ ayahLine WRITE setAyahLine NOTIFY inputsChanged)
    // A side panel of this width; 0: none.
    Q_PROPERTY(double panelWidth READ panelWidth WRITE setPanelWidth NOTIFY inputsChanged)
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY inputsChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY inputsChanged)

    // The frame: "wide", "side", "column" or "landscape".
    Q_PROPERTY(QString form READ form NOTIFY frameChanged)
    Q_PROPERTY(bool docked READ docked NOTIFY frameChanged)
    Q_PROPERTY(bool grabAllowed READ grabAllowed NOTIFY frameChanged)
    Q_PROPERTY(bool cardAbove READ cardAbove NOTIFY frameChanged)
    Q_PROPERTY(bool detailShown READ detailShown NOTIFY frameChanged)
    Q_PROPERTY(bool railInsideFirstCard READ railInsideFirstCard NOTIFY frameChanged)
    Q_PROPERTY(bool railJoinedOnTop READ railJoinedOnTop NOTIFY frameChanged)
    // The compact tafsir card draws tight: fewer than five passage lines fit and the tray
    // cannot grow.
    Q_PROPERTY(bool tafsirTight READ tafsirTight NOTIFY tafsirTightChanged)
    Q_PROPERTY(double railTop READ railTop NOTIFY frameChanged)
    Q_PROPERTY(double railHeight READ railHeight NOTIFY frameChanged)
    Q_PROPERTY(double railSideInset READ railSideInset NOTIFY frameChanged)
    Q_PROPERTY(double detailLayerTop READ detailLayerTop NOTIFY frameChanged)
    Q_PROPERTY(double detailBoxHeight READ detailBoxHeight NOTIFY frameChanged)
    Q_PROPERTY(double cardHeight READ cardHeightNow NOTIFY frameChanged)
    Q_PROPERTY(double firstTop READ firstTop NOTIFY frameChanged)
    Q_PROPERTY(double joinGap READ joinGap NOTIFY frameChanged)
    Q_PROPERTY(double footGap READ footGap NOTIFY frameChanged)
    Q_PROPERTY(double sideMargin READ sideMargin NOTIFY frameChanged)
    Q_PROPERTY(double trayWidth READ trayWidth NOTIFY frameChanged)
    Q_PROPERTY(bool edgeToEdge READ edgeToEdge NOTIFY frameChanged)
    Q_PROPERTY(bool spaceAfterBox READ spaceAfterBox NOTIFY frameChanged)
    Q_PROPERTY(double rise READ rise NOTIFY frameChanged)
    // How far the page moves up under a dock, so the ayah stays in view above it.
    Q_PROPERTY(double pageShift READ pageShift NOTIFY frameChanged)
    Q_PROPERTY(double sheetRadius READ sheetRadius NOTIFY frameChanged)
    Q_PROPERTY(QRectF carouselRect READ carouselRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF railRect READ railRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF panelRect READ panelRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF panelRailRect READ panelRailRect NOTIFY frameChanged)
    Q_PROPERTY(double slideFrom READ slideFrom NOTIFY frameChanged)
    // The surah (the host's name, else the loaded one, else its number) and the ayah number.
    Q_PROPERTY(QString title READ title NOTIFY frameChanged)
    // Where the ayah stands in the Hafs count (trayHafsNumberLine); empty when it agrees.
    Q_PROPERTY(QString hafsLine READ hafsLine NOTIFY frameChanged)
    Q_PROPERTY(QString shortAyahText READ shortAyahText NOTIFY frameChanged)
    Q_PROPERTY(QString layerKey READ layerKey NOTIFY frameChanged)
    Q_PROPERTY(int detent READ detent NOTIFY frameChanged)
    // The height the tray holds its dock at to fit its card (null: the detent's own). With
    // the detent it is what the host plans its page's room for: both move with roomAskChanged.
    Q_PROPERTY(QVariant heldHeight READ heldHeightValue NOTIFY roomAskChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY frameChanged)
    Q_PROPERTY(QEasingCurve motionEasing READ motionEasing NOTIFY frameChanged)
    Q_PROPERTY(double viewportFraction READ viewportFraction NOTIFY frameChanged)

    // The cards: card 0 the first card (the eight tools in the compact tray, the actions in
    // the full one), card i + 1 the card of cardTools[i].
    // The card tools move only when the list does (a section notice leaves them).
    Q_PROPERTY(int cardCount READ cardCount NOTIFY cardToolsChanged)
    Q_PROPERTY(int cardIndex READ cardIndex NOTIFY cardIndexChanged)
    Q_PROPERTY(QVariantList tools READ toolsValue NOTIFY cardToolsChanged)
    Q_PROPERTY(bool fullTray READ fullTray NOTIFY toolsChanged)
    // Moves with the tool preferences and with every loaded section: the first card rebuilds.
    Q_PROPERTY(int toolsRevision READ toolsRevision NOTIFY toolsChanged)
    Q_PROPERTY(bool allToolsShown READ allToolsShown NOTIFY toolsChanged)
    // The host has a word card (a word of the ayah is selected).
    Q_PROPERTY(bool hasWordCard READ hasWordCard WRITE setHasWordCard NOTIFY toolsChanged)
    Q_PROPERTY(bool bookmarked READ bookmarked WRITE setBookmarked NOTIFY toolsChanged)
    // The host's ayah actions: its quickMarkSelectedAyah(int) answers a QFuture<void>.
    Q_PROPERTY(QObject* marks READ marks WRITE setMarks NOTIFY toolsChanged)
    // The ayah's lines hidden under a dock, above and below, as the host counts them.
    Q_PROPERTY(int hiddenLinesAbove READ hiddenLinesAbove WRITE setHiddenLinesAbove NOTIFY hiddenLinesChanged)
    Q_PROPERTY(int hiddenLinesBelow READ hiddenLinesBelow WRITE setHiddenLinesBelow NOTIFY hiddenLinesChanged)
    // {shown, down, phrase, spoken}
    Q_PROPERTY(QVariantMap hiddenLinesChip READ hiddenLinesChip NOTIFY hiddenLinesChanged)
    Q_PROPERTY(sq::AyahTrayState* tray READ tray CONSTANT)
    Q_PROPERTY(bool reducedMotion READ reducedMotion CONSTANT)
    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)

public:
    explicit AyahTrayOverlayState(QObject* parent = nullptr);
    // Tests hand in the clock and the frame scheduler.
    AyahTrayOverlayState(Clock& clock, FrameScheduler& scheduler, QObject* parent = nullptr);
    ~AyahTrayOverlayState() override;

    QSizeF areaSize() const { return m_areaSize; }
    void setAreaSize(QSizeF size);
    QSizeF windowSize() const { return m_windowSize; }
    void setWindowSize(QSizeF size);
    QRectF anchorRect() const { return m_anchorRect; }
    void setAnchorRect(QRectF rect);
    QVariantList ayahLineRectsValue() const;
    void setAyahLineRects(const QVariantList& rects);
    bool open() const { return m_open; }
    void setOpen(bool open);
    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    QString ayahText() const { return m_ayahText; }
    void setAyahText(const QString& text);
    QString surahName() const { return m_surahName; }
    void setSurahName(const QString& name);
    bool inSpread() const { return m_inSpread; }
    void setInSpread(bool inSpread);
    QVariantMap hostRoom() const { return m_hostRoomValue; }
    void setHostRoom(const QVariantMap& room);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QVariantList tafsirAyahNumbersValue() const;
    void setTafsirAyahNumbers(const QVariantList& numbers);
    int selectedWordPosition() const { return m_selectedWordPosition; }
    void setSelectedWordPosition(int position);
    QQmlComponent* ayahLine() const { return m_ayahLine; }
    void setAyahLine(QQmlComponent* line);
    // The view's bindings are all in before the tray starts (its first loads read them).
    void classBegin() override { m_complete = false; }
    void componentComplete() override;
    double panelWidth() const { return m_panelWidth; }
    void setPanelWidth(double width);
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double inset);

    const AyahTrayFrame& frame() const { return m_frame; }
    QString form() const;
    bool docked() const { return m_frame.docked(); }
    bool grabAllowed() const { return m_frame.grabAllowed; }
    bool cardAbove() const { return m_frame.cardAbove; }
    bool detailShown() const { return m_frame.detailShown; }
    bool railInsideFirstCard() const { return m_frame.railInsideFirstCard; }
    bool railJoinedOnTop() const { return m_frame.railJoinedOnTop; }
    double railTop() const { return m_frame.railTop; }
    double railHeight() const { return m_frame.railHeight; }
    double railSideInset() const { return m_frame.railSideInset; }
    double detailLayerTop() const { return m_frame.detailLayerTop; }
    double detailBoxHeight() const { return m_frame.detailBoxHeight; }
    double cardHeightNow() const { return m_frame.cardHeightNow; }
    double firstTop() const { return m_frame.firstTop; }
    double joinGap() const { return m_frame.joinGap; }
    double footGap() const { return m_frame.footGap; }
    double sideMargin() const { return m_frame.sideMargin; }
    double trayWidth() const { return m_frame.trayWidth; }
    bool edgeToEdge() const { return m_frame.edgeToEdge; }
    bool spaceAfterBox() const { return m_frame.spaceAfterBox; }
    double rise() const { return m_frame.rise; }
    double pageShift() const { return m_frame.dock ? m_frame.dock->shift : 0.0; }
    double sheetRadius() const { return m_frame.sheet.top; }
    QRectF carouselRect() const { return m_frame.carouselRect; }
    QRectF railRect() const { return m_frame.railRect; }
    QRectF panelRect() const { return m_frame.panelRect; }
    QRectF panelRailRect() const { return m_frame.panelRailRect; }
    double slideFrom() const { return m_frame.slideFrom; }
    QString title() const;
    QString hafsLine() const;
    QString shortAyahText() const { return m_frame.shortAyahText; }
    QString layerKey() const { return m_frame.layerKey; }
    int detent() const { return m_detent; }
    std::optional<double> heldHeight() const { return m_heldHeight; }
    QVariant heldHeightValue() const { return m_heldHeight ? QVariant(*m_heldHeight) : QVariant(); }
    bool dragging() const { return m_fitting->dragging(); }
    QEasingCurve motionEasing() const { return m_motionEasing; }
    double viewportFraction() const { return m_tray->viewportFraction(); }

    int cardCount() const;
    int cardIndex() const { return m_tray->cardIndex(); }
    QVariantList toolsValue() const;
    QList<TrayTool> cardTools() const;
    bool fullTray() const;
    int toolsRevision() const { return m_toolsRevision; }
    bool allToolsShown() const;
    bool hasWordCard() const { return m_hasWordCard; }
    void setHasWordCard(bool has);
    bool bookmarked() const { return m_bookmarked; }
    void setBookmarked(bool bookmarked);
    int hiddenLinesAbove() const { return m_hiddenAbove; }
    void setHiddenLinesAbove(int lines)
    {
        if (m_hiddenAbove == lines)
            return;
        m_hiddenAbove = lines;
        emit hiddenLinesChanged();
    }
    int hiddenLinesBelow() const { return m_hiddenBelow; }
    void setHiddenLinesBelow(int lines)
    {
        if (m_hiddenBelow == lines)
            return;
        m_hiddenBelow = lines;
        emit hiddenLinesChanged();
    }
    QVariantMap hiddenLinesChip() const;
    // The chip's tap: a selection haptic, then the host moves the page (+1 below, -1 above).
    Q_INVOKABLE void revealHiddenLines();
    QObject* marks() const { return m_marks; }
    void setMarks(QObject* marks)
    {
        if (m_marks == marks)
            return;
        m_marks = marks;
        emit toolsChanged();
    }

    // The tools' rows and the first cards' models (rows as maps of CardActionRow's fields,
    // with "tool": the TrayTool index, -1 for the extra rows).
    Q_INVOKABLE QVariantMap eightCard(double width, double height);
    Q_INVOKABLE QVariantList actionRows() const;
    // A merged card: {parts: [{tool, label, count, hasContent}], selected}.
    Q_INVOKABLE QVariantMap mergedCard(int head) const;
    // Moves when a merged card's chosen member does (a tab, an opened tool).
    Q_PROPERTY(int mergedTabsRevision READ mergedTabsRevision NOTIFY mergedTabsChanged)
    int mergedTabsRevision() const { return m_mergedTabsRevision; }
    Q_INVOKABLE void selectMergedTab(int head, int index);
    // The word study card: opened from the page shown (remembered, across ayah walks too),
    // and its back to that page (the first card when the page is gone). With no carousel
    // yet, opening only remembers and the back does nothing.
    Q_INVOKABLE void openWordStudy();
    Q_INVOKABLE void backFromWordStudy();
    int wordStudyReturn() const { return m_wordStudyReturn; }
    Q_INVOKABLE int mergedTabOf(int head) const;
    // Shows a tool's card (in the compact tray a tool outside the eight becomes the extra card).
    Q_INVOKABLE void openTool(int tool);
    // Opens or closes the rest of the tools in the eight card.
    Q_INVOKABLE void toggleAllTools();
    // A quick colour: shown at once, then stored by the host.
    Q_INVOKABLE void quickMark(int colour);
    // The tray's own dismissal, as its background's tap.
    Q_INVOKABLE void dismiss() { closeWith(); }
    TrayTitleWidths& titleWidths() { return m_titleWidths; }
    AyahTrayState* tray() const { return m_tray.get(); }
    AyahTrayFitting& fitting() { return *m_fitting; }
    bool reducedMotion() const;
    double textScale() const;

    // The grabber.
    Q_INVOKABLE void grabberDrag(double dy) { m_fitting->onGrabberDrag(dy); }
    Q_INVOKABLE void grabberEnd(double velocity) { m_fitting->onGrabberEnd(velocity); }
    Q_INVOKABLE void grabberTap() { m_fitting->onGrabberTap(); }
    // The card body's hand-off of its overscroll.
    Q_INVOKABLE void bodyPointerDown(double y);
    Q_INVOKABLE void bodyPointerMove(double y);
    Q_INVOKABLE void bodyPulled(double amount) { m_fitting->bodyPulled(amount); }
    Q_INVOKABLE void bodyReleased() { m_fitting->endBodyHandoff(); }

    // The carousel: the page it settled on, whether it scrolls, a page's scroll metrics.
    Q_INVOKABLE void carouselPage(double page);
    Q_INVOKABLE void setCarouselScrolling(bool scrolling);
    Q_INVOKABLE void setCarouselAttached(bool attached) { m_tray->setCarouselAttached(attached); }
    Q_INVOKABLE void recordScrollMetrics(int page, int depth, double viewport);
    Q_INVOKABLE void setMeasuredBoxHeight(double height);
    Q_INVOKABLE void scheduleFit() { m_fitting->scheduleFit(); }
    // The height the compact tray offers the tafsir card (0: none).
    Q_INVOKABLE void setTafsirOffered(double height)
    {
        m_fitting->setTafsirOffered(height > 0 ? std::optional<double>(height) : std::nullopt);
    }
    bool tafsirTight() const { return m_fitting->tafsirTight(); }
    // The eight-tools card's list: its content height and its viewport (0: not laid out).
    Q_INVOKABLE void measureEightCard(double contentHeight, double viewport);
    // How the quick rail follows the first card at the carousel's page value and page width:
    // {shift, opacity, hits} (trayRailWithFirstCard for the rail's shape).
    Q_INVOKABLE QVariantMap railWithFirstCard(double pageValue, double pageWidth) const;
    // Opens the card of a tool (the carousel animates there), or returns to the first card.
    Q_INVOKABLE void openCard(int card);

    // The card kit's rules.
    Q_INVOKABLE QVariantMap headerLayout(bool partMode, bool hasSubtitle, bool showFontStepper, bool hasExpand,
                                         bool hasTrailing) const;
    Q_INVOKABLE bool canIncreaseText() const;
    Q_INVOKABLE bool canDecreaseText() const;
    Q_INVOKABLE void changeTextSize(int step);
    Q_INVOKABLE static bool copyShown(const QString& text);
    Q_INVOKABLE static double controlFill(bool enabled);
    Q_INVOKABLE static double controlContent(bool enabled);

    // The registered card component of a study tool (TrayStudyCards); empty: the stand-in.
    Q_INVOKABLE static QUrl studyCardUrl(const QString& tool);

    // Ends the tray (the view is going away).
    Q_INVOKABLE void dispose();

signals:
    void openChanged();
    // Opened again after a rest: the carousel stands on the start card without animating.
    void reopened();
    void inputsChanged();
    void frameChanged();
    void tafsirTightChanged();
    void cardIndexChanged();
    void textScaleChanged();
    void toolsChanged();
    void cardToolsChanged();
    void mergedTabsChanged();
    // The eight card's list scrolls its toggle row to the top.
    void allToolsOpened();
    // A change of the tray's mode: the carousel shows card 0 without animating.
    void firstCardRequested();
    // Storing a quick colour failed: the stored one is shown again.
    void quickMarkFailed();
    void hiddenLinesChanged();
    void revealHiddenLinesRequested(int direction);
    // The detent or the held height moved: the host plans its room again.
    void roomAskChanged();
    // The carousel animates to a card over 320 ms.
    void jumpToCardRequested(int card);
    // The tray springs in from nothing.
    void springInRequested();
    // The tray is dismissed: a docked one slides out with `velocity` (pixels per second).
    void closeRequested(bool slideOut, double velocity);

private:
    void openGalleryCard();
    void openToolCard(int tool);
    class Host;
    void makeFitting();
    void inputsMoved();
    void relayout();
    void closeWith();
    void onTrayTools();
    void toolsMoved();
    QList<TrayToolRow> currentRows() const;

    Clock& m_clock;
    FrameScheduler& m_scheduler;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<AyahTrayState> m_tray;
    std::unique_ptr<AyahTrayFitting> m_fitting;

    QSizeF m_areaSize;
    QSizeF m_windowSize;
    QRectF m_anchorRect;
    QList<QRectF> m_lines;
    int m_surah = 0;
    int m_ayah = 0;
    QString m_ayahText;
    QString m_surahName;
    bool m_inSpread = false;
    QVariantMap m_hostRoomValue;
    std::optional<AyahTrayRoom> m_hostRoom;
    bool m_compact = true;
    QList<int> m_tafsirAyahNumbers;
    int m_selectedWordPosition = 0;
    QPointer<QQmlComponent> m_ayahLine;
    bool m_complete = true;
    double m_panelWidth = 0;
    double m_topInset = 0;
    double m_bottomInset = 0;

    int m_detent = 0;
    std::optional<double> m_heldHeight;
    bool m_closing = false;
    bool m_open = true;
    bool m_galleryCardChecked = false;
    AyahTrayInputs m_inputs;
    AyahTrayFrame m_frame;
    double m_previousCardHeight = 0;
    QEasingCurve m_motionEasing;
    TrayMode m_lastMode = TrayMode::Compact;
    int m_toolsRevision = 0;
    bool m_hasWordCard = false;
    bool m_bookmarked = false;
    QHash<int, int> m_mergedTab;
    int m_mergedTabsRevision = 0;
    int m_wordStudyReturn = 0;
    QList<TrayTool> m_shownCardTools;
    bool m_shownCompact = false;
    QPointer<QObject> m_marks;
    int m_openings = 0;
    int m_hiddenAbove = 0;
    int m_hiddenBelow = 0;
    TrayTitleWidths m_titleWidths;
};

} // namespace sq
