#pragma once

// The state of the endowment book reader (QML AwqafBookReaderState): one book of the catalogue
// read as one continuous text. It records the visit at once, loads the book, the display
// settings and the stored reading place side by side, and opens at that place's item (the
// view moves by the stored offset after the first frame). The view hands it the boxes of the
// items it has built on every move; it keeps the item at the top and its offset, shows that
// item's page and place in the bar, and stores the place when a move ends, after each jump
// and when it is destroyed — never while a scroll runs and never by a timer.
// In QML: AwqafBookReaderState { collection: "assets/data/library/awqaf/nuzha_l1" }.

#include "core/settings/reader_display_settings.h"
#include "core/study_marks/study_place.h"
#include "features/books/awqaf_book_search_state.h"
#include "features/books/model/awqaf_book.h"
#include "features/mawsuah/mawsuah_reader_actions.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

struct MawsuahCollection;

class AwqafBookReaderState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A catalogue folder of a book, read when the state is complete; any other is unavailable.
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY inputsChanged)
    // The short title, else the title; the full title for tooltips and screen readers.
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(QString fullTitle READ fullTitle NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY inputsChanged)
    Q_PROPERTY(bool hafsScript READ hafsScript NOTIFY inputsChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY inputsChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(bool available READ available NOTIFY loadedChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY loadedChanged)
    // The item the list is made at; a new generation each time it is made anew (a jump).
    Q_PROPERTY(int anchorIndex READ anchorIndex NOTIFY anchorChanged)
    Q_PROPERTY(int generation READ generation NOTIFY anchorChanged)
    // How far to move the list after its first frame: the stored offset, or −lead of a jump.
    Q_PROPERTY(double pendingOffset READ pendingOffset NOTIFY anchorChanged)
    // Whether the place is stored once that move is made (a jump's, not the restore's).
    Q_PROPERTY(bool saveAfterMove READ saveAfterMove NOTIFY anchorChanged)
    Q_PROPERTY(int topIndex READ topIndex NOTIFY topChanged)
    Q_PROPERTY(double topOffset READ topOffset NOTIFY topOffsetChanged)
    // "ص ١٢" of the page in effect at the top item, or empty; the section and topic there.
    Q_PROPERTY(QString pageText READ pageText NOTIFY topChanged)
    Q_PROPERTY(QString placeText READ placeText NOTIFY topChanged)

    Q_PROPERTY(QString indexTitle READ indexTitle NOTIFY loadedChanged)
    Q_PROPERTY(QString indexPublisher READ indexPublisher NOTIFY loadedChanged)
    Q_PROPERTY(QString indexLicense READ indexLicense NOTIFY loadedChanged)

    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY settingsChanged)
    Q_PROPERTY(bool justify READ justify NOTIFY settingsChanged)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY settingsChanged)
    Q_PROPERTY(bool canGrow READ canGrow NOTIFY settingsChanged)
    Q_PROPERTY(bool canShrink READ canShrink NOTIFY settingsChanged)
    // The search mode: its query, the folded mark every text shows, its hits and the current one.
    Q_PROPERTY(sq::AwqafBookSearchState* search READ search CONSTANT)

public:
    struct Loaded
    {
        std::shared_ptr<const AwqafBook> book; // null: unavailable
        ReaderDisplaySettings settings;
        std::optional<QString> storedPosition;
    };

    struct Ports
    {
        // The book, the settings and the stored value under the key, side by side.
        std::function<QFuture<std::shared_ptr<const AwqafBook>>(const QString& dir)> book;
        std::function<QFuture<ReaderDisplaySettings>()> settings;
        std::function<QFuture<std::optional<QString>>(const QString& key)> storedPosition;
        std::function<void(const QString& key, const QString& value)> storePosition;
        std::function<void(const StudyPlace&)> visit;
        MawsuahAyahWay ayahWay;
        std::function<void(const ReaderDisplaySettings&)> saveSettings;

        static Ports registered();
    };

    static constexpr double kBaseFontSize = 19;
    static constexpr double kBaseLineHeight = 2;

    explicit AwqafBookReaderState(QObject* parent = nullptr);
    ~AwqafBookReaderState() override;

    // Before the state is complete; else the registered ports.
    void setPorts(Ports ports);

    QString collection() const { return m_dir; }
    void setCollection(const QString& dir);
    QString title() const;
    QString fullTitle() const;
    QColor accent() const;
    bool hafsScript() const;
    QString unavailableText() const;

    bool loading() const { return m_loading; }
    bool available() const { return m_book != nullptr; }
    int itemCount() const { return m_book ? int(m_book->items().size()) : 0; }
    int anchorIndex() const { return m_anchor; }
    int generation() const { return m_generation; }
    double pendingOffset() const { return m_pendingOffset; }
    bool saveAfterMove() const { return m_saveAfterMove; }
    int topIndex() const { return m_top; }
    double topOffset() const { return m_topOffset; }
    QString pageText() const;
    QString placeText() const;
    QString indexTitle() const;
    QString indexPublisher() const;
    QString indexLicense() const;

    double fontSize() const { return m_settings.fontScale() * kBaseFontSize; }
    double lineHeight() const { return m_settings.lineHeightScale() * kBaseLineHeight; }
    bool justify() const { return m_settings.justifyText(); }
    QString scaleText() const { return studyScaleText(m_settings.fontScale()); }
    bool canGrow() const { return m_settings.canGrow(); }
    bool canShrink() const { return m_settings.canShrink(); }
    const AwqafBook* book() const { return m_book.get(); }
    AwqafBookSearchState* search() const { return m_search; }

    // What the view shows of item i: {kind "chapter"|"topic"|"block"|"page", title, compact,
    // block, isFirst, page, pageLabel, accessibleName}; empty outside the items.
    Q_INVOKABLE QVariantMap item(int index) const;
    // The boxes of the built items ([{index, y, height}], y in the view's coordinates): the top
    // item and its offset follow; the bar changes only when the top item does.
    Q_INVOKABLE void trackTop(const QVariantList& boxes);
    // The top item's key and offset under the book's key; nothing without a book.
    Q_INVOKABLE void savePosition();
    // The list made anew at the item; after its frame the view moves it by −lead, measures
    // and stores the place.
    Q_INVOKABLE void jumpTo(int index, double lead = 0);
    // The footnote sheet of note n of the article of block item i; empty when it has none.
    Q_INVOKABLE QVariantMap footnote(int itemIndex, int number) const;
    Q_INVOKABLE QVariantMap citation(const QVariantMap& tapped) const { return mawsuahCitationSheet(tapped); }
    Q_INVOKABLE void goToAyah(int surah, int ayah);
    // The contents sheet: [{title, level, item, page (its number, or "")}]; the level-1 row of
    // the top item's topic (−1: none); the page field's hint; the typed page's item {item}, or
    // {error: "صفحات الكتاب من a إلى b"} (1 for a book without pages).
    Q_INVOKABLE QVariantList contents() const;
    Q_INVOKABLE int currentContentsRow() const;
    Q_INVOKABLE QString pageFieldHint() const;
    Q_INVOKABLE QVariantMap pageItem(const QString& typed) const;
    // The search sheet's choice: the search mode starts and the reader jumps to the hit with
    // lead 28; a hit in a block's footnote asks the view to open that note after the jump's
    // frame (noteAfterJump).
    void chooseHit(const QString& query, const QList<BookSearchHit>& hits, int index);
    // The strip: the hit at i (wrapping), jumped to with lead 28, never opening a note; the
    // end of the search.
    Q_INVOKABLE void goToHit(int index);
    Q_INVOKABLE void endSearch();
    Q_INVOKABLE void stepScale(int steps);
    Q_INVOKABLE void setJustify(bool justify);

    void load();
    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void inputsChanged();
    void loadedChanged();
    void anchorChanged();
    void topChanged();
    void topOffsetChanged();
    void settingsChanged();
    void toastRequested(const QString& message);
    void noteAfterJump(int itemIndex, int number);

private:
    const MawsuahCollection* collectionObject() const;
    void finishLoad(const Loaded& loaded);
    void applySettings(const ReaderDisplaySettings& settings, bool store);
    void followTextScale();

    static constexpr double kHitLead = 28;

    Ports m_ports;
    AwqafBookSearchState* m_search;
    bool m_portsSet = false;
    bool m_asked = false;
    QString m_dir;

    bool m_loading = true;
    std::shared_ptr<const AwqafBook> m_book;
    ReaderDisplaySettings m_settings;
    int m_anchor = 0;
    int m_generation = 0;
    double m_pendingOffset = 0;
    bool m_saveAfterMove = false;
    int m_top = 0;
    double m_topOffset = 0;
};

} // namespace sq
