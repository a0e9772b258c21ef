#pragma once

// The ayah tray's one long-lived state: the inputs it was handed, the card it shows, the
// study content of its ayah loaded section by section, and one revision per section so that
// a card binds only to the sections it shows (the first card binds to all of them). The
// state lives while the selection lives and is handed new inputs as the reader walks from
// ayah to ayah; it publishes its back and menu handles in AyahTrayCards.

#include "features/quran/tray/ayah_tray_host.h"
#include "features/quran/tray/tray_open_topic.h"
#include "features/quran/tray/tray_section.h"
#include "features/quran/tray/tray_study_content.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <array>
#include <functional>
#include <optional>

namespace sq {

// The rail menus a tray may have open.
enum class TrayRailMenu { Play, Mark, Share, More, Note, Books, TextSize };

// A surah's name as printed and its ayah count, for the cards' labels.
struct TraySurahName
{
    int surah = 0;
    QString name;
    int ayahCount = 0;
};

// The text metrics of a card body.
struct TrayBodyLine
{
    double padding = 16;
    double lineHeight = 0;
};

class AyahTrayState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int cardIndex READ cardIndex NOTIFY cardIndexChanged)
    Q_PROPERTY(int ayahGeneration READ ayahGeneration NOTIFY ayahGenerationChanged)
    Q_PROPERTY(int trayRevision READ trayRevision NOTIFY trayRevisionChanged)
    Q_PROPERTY(int firstCardRevision READ firstCardRevision NOTIFY firstCardRevisionChanged)
    Q_PROPERTY(int carouselGeneration READ carouselGeneration NOTIFY carouselGenerationChanged)
    Q_PROPERTY(double viewportFraction READ viewportFraction NOTIFY carouselGenerationChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY shownMenuChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY trayRevisionChanged)
    Q_PROPERTY(int markColour READ markColourOrMinusOne NOTIFY trayRevisionChanged)
    Q_PROPERTY(int tafsirRevision READ tafsirRevision NOTIFY tafsirRevisionChanged)
    Q_PROPERTY(int translationRevision READ translationRevision NOTIFY translationRevisionChanged)
    Q_PROPERTY(int asbabRevision READ asbabRevision NOTIFY asbabRevisionChanged)
    Q_PROPERTY(int mutashabihatRevision READ mutashabihatRevision NOTIFY mutashabihatRevisionChanged)
    Q_PROPERTY(int irabRevision READ irabRevision NOTIFY irabRevisionChanged)
    Q_PROPERTY(int meaningsRevision READ meaningsRevision NOTIFY meaningsRevisionChanged)
    Q_PROPERTY(int sarfRevision READ sarfRevision NOTIFY sarfRevisionChanged)
    Q_PROPERTY(int balaghaRevision READ balaghaRevision NOTIFY balaghaRevisionChanged)
    Q_PROPERTY(int topicsRevision READ topicsRevision NOTIFY topicsRevisionChanged)
    Q_PROPERTY(int mawsuahRevision READ mawsuahRevision NOTIFY mawsuahRevisionChanged)
    Q_PROPERTY(int waqafatRevision READ waqafatRevision NOTIFY waqafatRevisionChanged)
    Q_PROPERTY(int qiraatRevision READ qiraatRevision NOTIFY qiraatRevisionChanged)
    Q_PROPERTY(int mukhtasarRevision READ mukhtasarRevision NOTIFY mukhtasarRevisionChanged)
    Q_PROPERTY(int extrasRevision READ extrasRevision NOTIFY extrasRevisionChanged)
    Q_PROPERTY(int sayingsRevision READ sayingsRevision NOTIFY sayingsRevisionChanged)
    Q_PROPERTY(int nuzhaRevision READ nuzhaRevision NOTIFY nuzhaRevisionChanged)
    Q_PROPERTY(int rasmRevision READ rasmRevision NOTIFY rasmRevisionChanged)
    // The topics card's open topic (none: null) and its other ayahs [{surah, ayah}].
    Q_PROPERTY(QVariant openTopicId READ openTopicId NOTIFY trayRevisionChanged)
    Q_PROPERTY(QVariantList topicAyahs READ topicAyahs NOTIFY trayRevisionChanged)

public:
    // `content` null: the registered study content.
    explicit AyahTrayState(AyahTrayHost& host, TrayStudyContent* content = nullptr, QObject* parent = nullptr);
    ~AyahTrayState() override;

    // The number of card tools after the first card (the catalogue's); the start card is
    // clamped to it.
    void setCardToolCount(int count) { m_cardToolCount = count; }
    int cardToolCount() const { return m_cardToolCount; }
    // Whether the carousel view is laid out (it can animate between cards).
    void setCarouselAttached(bool attached) { m_carouselAttached = attached; }
    bool carouselAttached() const { return m_carouselAttached; }

    // The first call starts the tray; later calls are new inputs from the host.
    void setInputs(const AyahTrayInputs& inputs);
    const AyahTrayInputs& inputs() const { return m_inputs; }
    bool mounted() const { return m_mounted; }
    // Ends the tray: clears its handles (only its own), silences its sections, drops loads.
    Q_INVOKABLE void dispose();
    // After a dispose, ready to start again: the next inputs start the tray as the first did.
    void remount();

    int cardIndex() const { return m_cardIndex; }
    // The carousel settled on a page.
    Q_INVOKABLE void setCardIndex(int index);
    int ayahGeneration() const { return m_generation; }
    int trayRevision() const { return m_trayRevision; }
    int firstCardRevision() const { return m_firstCardRevision; }
    int carouselGeneration() const { return m_carouselGeneration; }
    double viewportFraction() const { return m_viewportFraction; }
    int carouselStartPage() const { return m_carouselStartPage; }

    Q_INVOKABLE int revisionOf(TraySection section) const { return m_revisions[size_t(section)]; }
    int tafsirRevision() const { return revisionOf(TraySection::Tafsir); }
    int translationRevision() const { return revisionOf(TraySection::Translation); }
    int asbabRevision() const { return revisionOf(TraySection::Asbab); }
    int mutashabihatRevision() const { return revisionOf(TraySection::Mutashabihat); }
    int irabRevision() const { return revisionOf(TraySection::Irab); }
    int meaningsRevision() const { return revisionOf(TraySection::Meanings); }
    int sarfRevision() const { return revisionOf(TraySection::Sarf); }
    int balaghaRevision() const { return revisionOf(TraySection::Balagha); }
    int topicsRevision() const { return revisionOf(TraySection::Topics); }
    int mawsuahRevision() const { return revisionOf(TraySection::Mawsuah); }
    int waqafatRevision() const { return revisionOf(TraySection::Waqafat); }
    int qiraatRevision() const { return revisionOf(TraySection::Qiraat); }
    int mukhtasarRevision() const { return revisionOf(TraySection::Mukhtasar); }
    int extrasRevision() const { return revisionOf(TraySection::Extras); }
    int sayingsRevision() const { return revisionOf(TraySection::Sayings); }
    int nuzhaRevision() const { return revisionOf(TraySection::Nuzha); }
    int rasmRevision() const { return revisionOf(TraySection::Rasm); }

    // The surah's name as printed, else its number in the numerals setting; its ayah count (0
    // while unknown). Both come from ensureSurahNames.
    Q_INVOKABLE QString surahName(int surah) const;
    Q_INVOKABLE int surahAyahCount(int surah) const;
    // Loads the surah names once for the tray (one load however many ask while it runs) and
    // then rebuilds the whole tray; nothing once they are in or without a source. A failed or
    // empty load leaves the numbers and the next call tries again.
    Q_INVOKABLE void ensureSurahNames();
    // Runs `then` once the names have settled: at once when they are in or there is no source
    // to ask, else when the load now running (started here when none runs) ends, either way.
    void whenSurahNamesSettled(std::function<void()> then);
    // Where the names come from: the registered QuranRepository's surahs by default (none
    // without one). Tests hand in their own.
    using SurahNameSource = std::function<std::optional<QFuture<QList<TraySurahName>>>()>;
    void setSurahNameSource(SurahNameSource source) { m_surahSource = std::move(source); }

    // Runs `update` at once, then, while mounted, notifies the section (and the first card).
    // While the loaders start, the notices wait for the end of their run: each section is
    // told once and the first card once, however many of the loads settled at once.
    void changed(TraySection section, const std::function<void()>& update = {});

    // The section's loaded value and loading flag.
    Q_INVOKABLE QVariant sectionValue(TraySection section) const { return m_sections[size_t(section)].value; }
    Q_INVOKABLE bool sectionLoading(TraySection section) const { return m_sections[size_t(section)].loading; }
    // The tafsir section's value is {book, text, range, focusStart, focusEnd} once a passage
    // is in (none while loading or after a failed load); the books and the chosen one are
    // kept beside it.
    QList<TrayTafsirBook> tafsirBooks() const { return m_tafsirBooks; }
    std::optional<QString> chosenTafsirBook() const { return m_chosenBook; }
    // {id, title, author} per book, in order; the chosen book's id, "" for none.
    Q_INVOKABLE QVariantList tafsirBookList() const;
    Q_INVOKABLE QString chosenTafsirId() const { return m_chosenBook.value_or(QString()); }
    Q_INVOKABLE bool tafsirLoading() const { return sectionLoading(TraySection::Tafsir); }
    // The user's choice: remembered, and its passage loaded.
    Q_INVOKABLE void chooseTafsir(const QString& book);
    // Closes the tray as the host closes it (a card that opens a screen over the reader).
    Q_INVOKABLE void dismiss() { m_host.close(); }

    QString noteText() const { return m_noteText; }
    std::optional<int> markColour() const { return m_markColour; }
    int markColourOrMinusOne() const { return m_markColour.value_or(-1); }

    std::optional<TrayRailMenu> shownMenu() const { return m_shownMenu; }
    bool menuOpen() const { return m_shownMenu.has_value(); }
    void openMenu(TrayRailMenu menu);
    Q_INVOKABLE void closeMenu();
    // Closes an open menu; true when one was open.
    Q_INVOKABLE bool closeMenuIfOpen();
    // The open menu, then the first card; false when there is nothing to step back from.
    Q_INVOKABLE bool stepBack();

    QVariant openTopicId() const;
    QVariantList topicAyahs() const;
    // A tap on a topic's chip: closes the open topic, or opens this one and loads its other
    // ayahs, kept once the surah names have settled and only while it is still open. Each
    // change rebuilds the whole tray.
    Q_INVOKABLE void toggleTopic(qint64 topicId);

    // Closes the tray and opens the ayah in the reader, when the reader controller exists.
    Q_INVOKABLE void openAyah(int surah, int ayah);
    static TrayBodyLine bodyLine();
    Q_INVOKABLE double bodyLineHeight() const { return bodyLine().lineHeight; }
    Q_INVOKABLE static double trayText(double size);
    Q_INVOKABLE static QString sanitizeBody(const QString& text);
    Q_INVOKABLE void changeTrayFontLevel(int step);
    void loadNote();
    // A quick colour: shown at once; when storing it fails (`stored` fails), the stored mark is
    // read again and quickMarkFailed tells the view.
    void quickMark(int colour, QFuture<void> stored);

    // The viewport fraction the inputs call for.
    static double resolveViewportFraction(const AyahTrayInputs& inputs);

signals:
    void cardIndexChanged();
    void ayahGenerationChanged();
    void trayRevisionChanged();
    void firstCardRevisionChanged();
    void carouselGenerationChanged();
    void shownMenuChanged();
    // A section was notified (after its own revision signal).
    void sectionChanged(sq::TraySection section);
    // The carousel animates to a card.
    void jumpToCardRequested(int card);
    // The tray springs in from presence 0.
    void springInRequested();
    // The tafsir view scrolls back to its top.
    void tafsirScrollResetRequested();
    void quickMarkFailed();
    void tafsirRevisionChanged();
    void translationRevisionChanged();
    void asbabRevisionChanged();
    void mutashabihatRevisionChanged();
    void irabRevisionChanged();
    void meaningsRevisionChanged();
    void sarfRevisionChanged();
    void balaghaRevisionChanged();
    void topicsRevisionChanged();
    void mawsuahRevisionChanged();
    void waqafatRevisionChanged();
    void qiraatRevisionChanged();
    void mukhtasarRevisionChanged();
    void extrasRevisionChanged();
    void sayingsRevisionChanged();
    void nuzhaRevisionChanged();
    void rasmRevisionChanged();

private:
    struct SectionData
    {
        QVariant value;
        bool loading = false;
    };
    // Whom a load was started for: a result is kept only while all three still hold.
    struct LoadTicket
    {
        int generation = 0;
        int surah = 0;
        int ayah = 0;
    };

    void start();
    void update(const AyahTrayInputs& old);
    int startCard() const;
    void rebuild();
    void emitRevision(TraySection section);
    LoadTicket ticket() const { return {m_generation, m_inputs.surah, m_inputs.ayah}; }
    bool stillFor(const LoadTicket& ticket) const;
    TrayStudyRequest request() const;
    void runLoaders(bool withTafsirBooks);
    void startLoads(bool withTafsirBooks);
    void loadSection(TraySection section);
    void storeSection(TraySection section, const LoadTicket& ticket, const std::optional<QVariant>& result);
    void loadTafsirBooks();
    void loadTafsirText(const QString& book);
    void storeTafsirBooks(const QList<TrayTafsirBook>& books, const std::optional<QString>& remembered);
    void onStudyTextScale();

    AyahTrayHost& m_host;
    TrayStudyContent* m_content;
    AyahTrayInputs m_inputs;
    bool m_started = false;
    bool m_mounted = true;
    int m_cardToolCount = 0;
    bool m_carouselAttached = false;
    int m_cardIndex = 0;
    int m_generation = 0;
    int m_trayRevision = 0;
    int m_firstCardRevision = 0;
    int m_carouselGeneration = 0;
    int m_carouselStartPage = 0;
    double m_viewportFraction = 1;
    std::array<int, kTraySectionCount> m_revisions{};
    // Inside runLoaders: the sections changed since it began, told when it ends.
    bool m_loadersRunning = false;
    std::array<bool, kTraySectionCount> m_heldNotices{};
    std::array<SectionData, kTraySectionCount> m_sections{};
    QList<TrayTafsirBook> m_tafsirBooks;
    std::optional<QString> m_chosenBook;
    // One more per passage load started: only the newest load's answer is kept.
    int m_tafsirLoadSeq = 0;
    // A book chosen by hand since the tray was mounted: it stands over the remembered one
    // the book list brings (read before the choice, or the list asked for after it).
    bool m_bookChosen = false;
    QString m_noteText;
    std::optional<int> m_markColour;
    std::optional<TrayRailMenu> m_shownMenu;
    QMetaObject::Connection m_scaleConnection;
    QMetaObject::Connection m_contentConnection;
    SurahNameSource m_surahSource;
    QHash<int, QString> m_surahNames;
    QHash<int, int> m_surahAyahCounts;
    bool m_surahNamesLoading = false;
    QList<std::function<void()>> m_surahNameWaiters;
    TrayOpenTopic m_openTopic;
};

} // namespace sq
