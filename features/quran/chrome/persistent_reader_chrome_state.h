/*
 * Presents one chrome to QML as two groups of properties. The writable inputs notify through
 * inputsChanged and the read-only results through planChanged, so bindings to results rest when an
 * input changes without effect. Setters feed the private update(), which refreshes header, plan
 * and foot together, and most result getters just read those members. Inputs may be set in any
 * order, since each change plans again from all of them.
 */
#pragma once

// The decisions of one PersistentReaderChrome: its header values (the given header, else the
// controller's cached one, else the current values for the current page only), the plan of
// persistent_chrome_rules.h, the bookmark's state and the foot's width and insets. It follows
// the controller's current page, surah name, juz and search cursor and each page header that
// resolves. UI thread only.

#include "features/quran/chrome/persistent_chrome_rules.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

// Before the first update() the results hold their defaults, so nothing is shown.
class PersistentReaderChromeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::QuranController* controller READ controller WRITE setController NOTIFY inputsChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY inputsChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY inputsChanged)
    Q_PROPERTY(bool spread READ spread WRITE setSpread NOTIFY inputsChanged)
    // A MushafPageChrome, a map with surahName and juz, or null.
    Q_PROPERTY(QVariant headerChrome READ headerChrome WRITE setHeaderChrome NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList bookmarkedPages READ bookmarkedPagesValue WRITE setBookmarkedPages NOTIFY inputsChanged)
    // Overlay only; an empty rectangle means none.
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY inputsChanged)
    // The column's width inside its side insets, the chrome scale and the safe left.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(double tabletScale READ tabletScale WRITE setTabletScale NOTIFY inputsChanged)
    Q_PROPERTY(double safeLeft READ safeLeft WRITE setSafeLeft NOTIFY inputsChanged)

    Q_PROPERTY(bool shown READ shown NOTIFY planChanged)
    Q_PROPERTY(bool chipRow READ chipRow NOTIFY planChanged)
    Q_PROPERTY(bool surahChip READ surahChip NOTIFY planChanged)
    Q_PROPERTY(QString surahChipText READ surahChipText NOTIFY planChanged)
    Q_PROPERTY(int surahChipNumber READ surahChipNumber NOTIFY planChanged)
    Q_PROPERTY(bool juzChip READ juzChip NOTIFY planChanged)
    Q_PROPERTY(QString juzChipText READ juzChipText NOTIFY planChanged)
    Q_PROPERTY(int juz READ juz NOTIFY planChanged)
    Q_PROPERTY(bool bookmarkInStart READ bookmarkInStart NOTIFY planChanged)
    Q_PROPERTY(bool bookmarkInEnd READ bookmarkInEnd NOTIFY planChanged)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY planChanged)
    Q_PROPERTY(bool prayerPill READ prayerPill NOTIFY planChanged)
    Q_PROPERTY(bool prayerPillFades READ prayerPillFades NOTIFY planChanged)
    Q_PROPERTY(bool backdrop READ backdrop NOTIFY planChanged)
    Q_PROPERTY(bool foot READ foot NOTIFY planChanged)
    Q_PROPERTY(bool pageNumber READ pageNumber NOTIFY planChanged)
    Q_PROPERTY(double footWidth READ footWidth NOTIFY planChanged)
    Q_PROPERTY(double footLeftInset READ footLeftInset NOTIFY planChanged)
    Q_PROPERTY(double footRightInset READ footRightInset NOTIFY planChanged)

public:
    // Mirrors ReaderChromeLayoutMode for QML. A new enumerator also needs a case in layoutModeOf,
    // or it is treated as Overlay.
    enum Mode { Overlay, PortraitOverlayHeader, LandscapeOverlayHeader, ScrollHeader, ScrollFooter };
    Q_ENUM(Mode)

    explicit PersistentReaderChromeState(QObject* parent = nullptr);

    // Null when none was set, and also after the controller has been destroyed.
    QuranController* controller() const { return m_controller; }
    void setController(QuranController* controller);
    int page() const { return m_page; }
    void setPage(int page);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool spread() const { return m_spread; }
    void setSpread(bool on);
    // Returns the value as it was set, not the name and juz parsed from it.
    QVariant headerChrome() const { return m_headerValue; }
    void setHeaderChrome(const QVariant& chrome);
    QVariantList bookmarkedPagesValue() const;
    void setBookmarkedPages(const QVariantList& pages);
    QRectF pageRect() const { return m_pageRect; }
    void setPageRect(const QRectF& rect);
    double availableWidth() const { return m_available; }
    void setAvailableWidth(double width);
    double tabletScale() const { return m_tabletScale; }
    void setTabletScale(double scale);
    double safeLeft() const { return m_safeLeft; }
    void setSafeLeft(double left);

    // A reference to the member that update() overwrites; copy it to compare plans across a
    // change.
    const PersistentChromePlan& plan() const { return m_plan; }
    const ReaderChromeHeaderValues& header() const { return m_header; }
    bool shown() const { return m_plan.shown; }
    bool chipRow() const { return m_plan.chipRow; }
    bool surahChip() const { return m_plan.surahChip; }
    QString surahChipText() const;
    int surahChipNumber() const;
    bool juzChip() const { return m_plan.juzChip; }
    QString juzChipText() const;
    // 0 whenever the chip is hidden, even if the juz is known: page 51 of an overlay spread with
    // juz 4 gives 0 here, while header().juz is 4.
    int juz() const { return m_plan.juzChip ? m_header.juz : 0; }
    bool bookmarkInStart() const { return m_plan.bookmarkInStart; }
    bool bookmarkInEnd() const { return m_plan.bookmarkInEnd; }
    // Answers from the current inputs rather than from the stored plan, so it can already be new
    // while inputsChanged is being handled.
    bool bookmarked() const { return m_bookmarked.contains(m_page); }
    bool prayerPill() const { return m_plan.prayerPill; }
    bool prayerPillFades() const { return m_plan.prayerPillFades; }
    bool backdrop() const { return m_plan.backdrop; }
    bool foot() const { return m_plan.foot; }
    bool pageNumber() const { return m_plan.pageNumber; }
    // The foot is measured in every mode, so a positive width does not mean that foot() is true.
    double footWidth() const { return m_foot.width; }
    double footLeftInset() const { return m_foot.leftInset; }
    double footRightInset() const { return m_foot.rightInset; }

signals:
    // Shared by all inputs; it tells that one of them changed, not which.
    void inputsChanged();
    // Also sent when only the bookmark's state or the foot's size changed.
    void planChanged();

private:
    void update();
    // The body is in the .cpp file, so calls belong there too, where the template can be
    // instantiated.
    template <class T>
    void assign(T& field, const T& value);

    // Not owned; the QPointer turns null by itself when the controller is destroyed.
    QPointer<QuranController> m_controller;
    // Held so that a change of controller can undo exactly the connections made for the previous
    // one.
    QList<QMetaObject::Connection> m_connections;
    // 0 lies outside the valid pages, so the chrome stays hidden until a page is set.
    int m_page = 0;
    Mode m_mode = Overlay;
    bool m_spread = false;
    QVariant m_headerValue;
    // The parsed form of m_headerValue; empty when that value holds no usable header.
    std::optional<ReaderChromeHeader> m_given;
    // A set, because update() tests the page for membership on each run and order has no meaning.
    QSet<int> m_bookmarked;
    QRectF m_pageRect;
    double m_available = 0;
    double m_tabletScale = 1;
    double m_safeLeft = 0;

    // This and the next two members are written together, in update() alone.
    ReaderChromeHeaderValues m_header;
    PersistentChromePlan m_plan;
    ReaderOverlayFoot m_foot;
    // What the last planChanged told: nothing before the first plan.
    bool m_planned = false;
    // Kept apart because the plan says where the bookmark stands, not whether it is set; without
    // it, toggling a bookmark on the same page would go unreported.
    bool m_plannedBookmarked = false;
};

} // namespace sq
