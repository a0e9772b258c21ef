#pragma once

// The state of the tafsir under the ayahs: the whole mushaf ayah by ayah in one scroll, each
// passage of the chosen book under the ayah it ends on. It starts from a place (and a book,
// else the remembered one, else the first offered), knows the ayah at the top of the screen
// (reported to the opener, remembered 600 ms after it settles and at once when the screen
// goes), switches books keeping that ayah at its height, and starts again after the packs
// screen brings books. The surahs themselves are TafsirUnderLoads'. Nothing lands once the
// screen is gone, and nothing of an earlier book after a switch. UI thread.

#include "core/async/clock.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/reader_display_settings.h"
#include "data/library/library_index.h"
#include "data/quran/quran_models.h"
#include "features/library/mushaf_ayah_index.h"
#include "features/library/tafsir_under_ayahs_memory.h"
#include "features/library/tafsir_under_ayahs_opener.h"
#include "features/library/tafsir_under_loads.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class TafsirUnderAyahsScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Where to start (the edition's numbering) and with which book ("" for none given).
    Q_PROPERTY(int surah READ startSurah WRITE setStartSurah NOTIFY startChanged)
    Q_PROPERTY(int ayah READ startAyah WRITE setStartAyah NOTIFY startChanged)
    Q_PROPERTY(QString bookId READ givenBookId WRITE setGivenBookId NOTIFY startChanged)
    Q_PROPERTY(sq::TafsirUnderAyahsOpener* opener READ opener WRITE setOpener NOTIFY startChanged)
    // The height the top bar covers (its safe area and 64).
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    // Ayahs to show: a book and a surah list.
    Q_PROPERTY(bool showsAyahs READ showsAyahs NOTIFY bookChanged)
    Q_PROPERTY(int total READ total NOTIFY bookChanged)
    // The list is made again at every generation, at the anchor, its top `anchorOffset`
    // below the screen's top.
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    Q_PROPERTY(int anchorIndex READ anchorIndex NOTIFY generationChanged)
    Q_PROPERTY(double anchorOffset READ anchorOffset NOTIFY generationChanged)
    Q_PROPERTY(int placeSurah READ placeSurah NOTIFY placeChanged)
    Q_PROPERTY(int placeAyah READ placeAyah NOTIFY placeChanged)
    Q_PROPERTY(int placeIndex READ placeIndex NOTIFY placeChanged)
    // The top bar's two lines; empty while loading or without surahs.
    Q_PROPERTY(QString placeTitle READ placeTitle NOTIFY placeChanged)
    Q_PROPERTY(QString placeLabel READ placeLabel NOTIFY placeChanged)
    Q_PROPERTY(bool hasBook READ hasBook NOTIFY bookChanged)
    Q_PROPERTY(QString currentBookId READ currentBookId NOTIFY bookChanged)
    Q_PROPERTY(QVariantMap book READ bookValue NOTIFY bookChanged)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY bookChanged)
    // The chip opens the switcher only when there are books to choose from.
    Q_PROPERTY(bool canChooseBook READ canChooseBook NOTIFY bookChanged)
    // The short tafsir with recordings: its listening card and heard frame.
    Q_PROPERTY(bool listening READ listening NOTIFY bookChanged)
    Q_PROPERTY(sq::ReaderDisplaySettings settings READ settings NOTIFY settingsChanged)

public:
    static constexpr int kSaveDelayMs = 600;
    static constexpr auto kListeningBookId = "tafsir_mukhtasar";
    static constexpr auto kNoPassageText = "لا يتوفر تفسير لهذه الآية في الكتاب المحدد.";
    static constexpr auto kNoBookText = "لا يوجد كتاب تفسير متاح";

    struct Ports
    {
        std::function<QFuture<QList<SurahModel>>()> surahs;
        std::function<QFuture<LibraryIndex>()> index;
        std::function<QFuture<std::optional<QString>>()> rememberedBook;
        std::function<QFuture<ReaderDisplaySettings>()> displaySettings;
        TafsirUnderAyahsMemory::StoreLookup placeStore;
        TafsirUnderLoads::Ports loads;
        Clock* clock = nullptr;
        // The registered Quran text and library, the preferences.
        static Ports registered();
    };

    explicit TafsirUnderAyahsScreenState(QObject* parent = nullptr);
    ~TafsirUnderAyahsScreenState() override;

    // The screen starts once the view has set its inputs (tests call start themselves).
    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();
    // For tests, before the start.
    void setPorts(Ports ports);
    // Test screens: the index every later screen's registered ports read (empty: the library's).
    static void setIndexLoaderForTesting(std::function<QFuture<LibraryIndex>()> loader);

    int startSurah() const { return m_start.surah; }
    void setStartSurah(int surah);
    int startAyah() const { return m_start.ayah; }
    void setStartAyah(int ayah);
    QString givenBookId() const { return m_givenBookId; }
    void setGivenBookId(const QString& id);
    TafsirUnderAyahsOpener* opener() const { return m_opener; }
    void setOpener(TafsirUnderAyahsOpener* opener);
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);

    bool loading() const { return m_loading; }
    bool switching() const { return m_switching; }
    bool showsAyahs() const { return m_book && m_index.total() > 0; }
    int total() const { return m_index.total(); }
    int generation() const { return m_loads->generation(); }
    int anchorIndex() const { return m_anchorIndex; }
    double anchorOffset() const { return m_anchorOffset; }
    int placeSurah() const { return m_place.surah; }
    int placeAyah() const { return m_place.ayah; }
    int placeIndex() const { return m_index.indexOf(m_place); }
    QString placeTitle() const;
    QString placeLabel() const;
    bool hasBook() const { return m_book.has_value(); }
    QString currentBookId() const { return m_book ? m_book->id : QString(); }
    QVariantMap bookValue() const;
    QString bookTitle() const { return m_book ? m_book->titleAr : QString(); }
    bool canChooseBook() const { return m_book && !m_books.isEmpty(); }
    bool listening() const { return m_book && m_book->id == QLatin1String(kListeningBookId); }
    ReaderDisplaySettings settings() const { return m_settings; }
    const TafsirUnderLoads& loads() const { return *m_loads; }
    TafsirUnderPlace place() const { return m_place; }
    QList<LibraryBook> books() const { return m_books; }

    // One item of the list, by its index: {surah, ayah, surahName, band, loaded, text, body,
    // number, passages: [{text, firstAyah, lastAyah, heading}], caption}. Asking for it is
    // building it: its surah (and a neighbour near the surah's ends) is read.
    Q_INVOKABLE QVariantMap item(int index);
    // The global index of a place (clamped onto the mushaf).
    Q_INVOKABLE int indexOf(int surah, int ayah) const { return m_index.indexOf({surah, ayah}); }
    // The items on screen (eviction keeps their surahs).
    Q_INVOKABLE void track(int index);
    Q_INVOKABLE void untrack(int index);
    // The index of the item under the top bar: taken once per frame, the last one asked.
    Q_INVOKABLE void noteTopIndex(int index);
    // The same at once (tests, and the frame's own run).
    void takeTopIndex(int index);
    // The switcher's choice (a book value); `anchorOffset`: how far below the screen's top the
    // place's item stands now (topInset when it is not on screen).
    Q_INVOKABLE void switchToBook(const QVariantMap& book, double anchorOffset);
    // The packs screen closed: the books are read again and, when there are any, all starts
    // again at the place.
    Q_INVOKABLE void packsClosed();

    // The list's side margin: the text column at most 820 wide, at least 24 from the edges.
    Q_INVOKABLE static double sideMargin(double width);
    // The top bar's: at least 16.
    Q_INVOKABLE static double barMargin(double width);
    Q_INVOKABLE static void selectionClick();
    Q_INVOKABLE static QString passageHeading(int firstAyah, int lastAyah);
    // The typed ayah as styled text: its words, then its number in the accent.
    Q_INVOKABLE static QString typedAyah(const QString& body, const QString& number, const QColor& accent);

signals:
    void startChanged();
    void topInsetChanged();
    void loadingChanged();
    void switchingChanged();
    void bookChanged();
    void generationChanged();
    void placeChanged();
    void settingsChanged();
    void surahLoaded(int surah);
    void surahsEvicted(const QList<int>& surahs);

private:
    void run();
    void finishStart(const QList<SurahModel>& surahs, QList<LibraryBook> books, const std::optional<QString>& remembered,
                     const ReaderDisplaySettings& settings);
    void setLoading(bool loading);
    void setPlace(const TafsirUnderPlace& place);
    void followTextScale();
    QSet<int> trackedSurahs() const;

    Ports m_ports;
    bool m_portsSet = false;
    std::unique_ptr<TafsirUnderLoads> m_loads;
    TafsirUnderPlace m_start{1, 1};
    QString m_givenBookId;
    QPointer<TafsirUnderAyahsOpener> m_opener;
    double m_topInset = 64;

    bool m_started = false;
    bool m_ready = false; // the first start has finished: the place is a real ayah
    bool m_loading = true;
    bool m_switching = false;
    int m_runs = 0;
    QList<SurahModel> m_surahs;
    MushafAyahIndex m_index;
    QList<LibraryBook> m_books;
    std::optional<LibraryBook> m_book;
    int m_anchorIndex = 0;
    double m_anchorOffset = 64;
    TafsirUnderPlace m_place{1, 1};
    bool m_placeSet = false;
    ReaderDisplaySettings m_settings;
    QHash<int, int> m_tracked;
    std::optional<int> m_pendingTop;
    std::unique_ptr<FrameTask> m_topTask;
    TimerHandle m_saveTimer;
};

} // namespace sq
