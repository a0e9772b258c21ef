#pragma once

// The state of the per-ayah tafsir reader: the book and its entries (one page each), the page
// shown, the reading place it records, the book's bookmarks (kept in step with the saved
// study places), the shared display settings, the Quran text of each surah read once, copy
// and share, the switch to another book at the same place, and, for the short tafsir, the
// recording it follows. UI thread; nothing lands once the state is gone.

#include "core/settings/reader_display_settings.h"
#include "features/library/tafsir_audio_follow.h"
#include "features/library/tafsir_reader_data.h"
#include "features/library/tafsir_reader_screen_state.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LibraryRepository;
class QuranAudioService;
struct StudyPlace;
template <class T>
class SharedResult;

// Where the reader hears of the tafsir player: by default the registered tafsir audio.
struct TafsirListening
{
    std::function<QuranAudioService*()> notifier; // null: nothing to follow
    std::function<TafsirPlaybackReport()> report;

    static TafsirListening registered();
};

class TafsirAyahReaderState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The screen whose book and data the reader starts with, and to which it hands a book it
    // switched to.
    Q_PROPERTY(sq::TafsirReaderScreenState* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY screenChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count NOTIFY dataChanged)
    // Changes with every book shown, so the view builds a new pager.
    Q_PROPERTY(int generation READ generation NOTIFY dataChanged)
    Q_PROPERTY(QString bookId READ bookId NOTIFY dataChanged)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap book READ bookValue NOTIFY dataChanged)
    Q_PROPERTY(QString surahTitle READ surahTitle NOTIFY currentChanged)
    Q_PROPERTY(QString ayahLabel READ ayahLabel NOTIFY currentChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY currentChanged)
    Q_PROPERTY(QString entryId READ entryId NOTIFY currentChanged)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarksChanged)
    Q_PROPERTY(int heardIndex READ heardIndexOrMinus NOTIFY heardChanged)
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    Q_PROPERTY(sq::ReaderDisplaySettings settings READ settings NOTIFY settingsChanged)

public:
    static constexpr auto kBookmarksKeyPrefix = "tafsir_reader_bookmarks_";
    static constexpr auto kFirstText = "هذه أول آية";
    static constexpr auto kLastText = "هذه آخر آية";
    static constexpr auto kSavedText = "تم حفظ الآية";
    static constexpr auto kUnsavedText = "تم إزالة الحفظ";
    static constexpr auto kCopiedText = "تم نسخ التفسير";
    static constexpr auto kSharedText = "نُسخ النص، الصقه حيث تريد";
    static constexpr auto kSwitchFailedText = "تعذّر فتح هذا التفسير";
    static constexpr int kMoveMs = 420;

    explicit TafsirAyahReaderState(QObject* parent = nullptr);
    ~TafsirAyahReaderState() override;

    void classBegin() override {}
    void componentComplete() override;

    TafsirReaderScreenState* screen() const { return m_screen; }
    void setScreen(TafsirReaderScreenState* screen);
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    // Without a screen (tests, the test screen): the book, its data and the focus.
    void start(const LibraryBook& book, TafsirReaderDataPtr data, std::optional<TafsirFocus> focus, int index);

    int currentIndex() const { return m_currentIndex; }
    int count() const { return m_data ? int(m_data->entries.size()) : 0; }
    int generation() const { return m_generation; }
    QString bookId() const { return m_book ? m_book->id : QString(); }
    QString bookTitle() const { return m_book ? m_book->titleAr : QString(); }
    QVariantMap bookValue() const;
    QString surahTitle() const;
    QString ayahLabel() const;
    QString positionLabel() const;
    QString entryId() const;
    bool bookmarked() const;
    std::optional<int> heardIndex() const { return m_follow.heardIndex(); }
    int heardIndexOrMinus() const { return m_follow.heardIndex().value_or(-1); }
    bool switching() const { return m_switching; }
    ReaderDisplaySettings settings() const { return m_settings; }

    // The pages' reads (and the sheets').
    const TafsirEntry* entryAt(int index) const;
    TafsirReaderDataPtr data() const { return m_data; }
    std::optional<TafsirFocus> focus() const { return m_focus; }
    std::optional<LibraryBook> book() const { return m_book; }
    QSet<QString> bookmarks() const { return m_bookmarks; }
    // The Quran text of an entry: its surah's verses read once per reader.
    QFuture<TafsirQuranText> quranTextFor(int index);

    Q_INVOKABLE void jumpToIndex(int index);
    Q_INVOKABLE void goToRelativeAyah(int delta);
    Q_INVOKABLE void pageChanged(int page);
    Q_INVOKABLE void toggleBookmark();
    Q_INVOKABLE void copyEntry(int index);
    Q_INVOKABLE void shareEntry(int index, const QRectF& anchor);
    // The switcher's choice: the book of that id, opened at the same place.
    Q_INVOKABLE void switchToBook(const QString& bookId);
    // The settings sheet's change: shown at once and stored.
    Q_INVOKABLE void adoptSettings(const sq::ReaderDisplaySettings& settings);
    // The entry index of an entry id of this book; -1 when none.
    Q_INVOKABLE int indexOfEntry(const QString& id) const;

    // For tests: where the player is heard (before componentComplete or start), and how
    // another book is loaded.
    void setListening(TafsirListening listening);
    void setLoader(TafsirBookLoader loader) { m_loader = std::move(loader); }
    // The study place of an entry.
    StudyPlace studyPlace(const TafsirEntry& entry) const;
    // Finishes once the last-read entry is stored.
    QFuture<void> markRead(int index);

signals:
    void screenChanged();
    void currentChanged();
    void dataChanged();
    void bookmarksChanged();
    void heardChanged();
    void switchingChanged();
    void settingsChanged();
    // The pager is to move to the page (animated over kMoveMs).
    void moveRequested(int index);
    // A toast: its text, an icon name ("info", "bookmark", "bookmarkOutline", "copy") and
    // its duration in ms (0: the default).
    void toast(const QString& text, const QString& icon, int durationMs);

private:
    void begin();
    void setCurrent(int index);
    void loadBookmarks();
    void followAudio();
    void onTextScale();
    QString bookmarksKey() const;
    QFuture<QHash<int, QString>> versesOf(int surah);
    void finishSwitch(const LibraryBook& book, TafsirReaderDataPtr data, std::optional<TafsirFocus> focus);

    QPointer<TafsirReaderScreenState> m_screen;
    int m_startIndex = 0;
    bool m_started = false;
    std::optional<LibraryBook> m_book;
    TafsirReaderDataPtr m_data;
    std::optional<TafsirFocus> m_focus;
    int m_currentIndex = 0;
    int m_generation = 0;
    bool m_switching = false;
    // An entry was marked read (the first page's own mark is then not needed).
    bool m_marked = false;
    ReaderDisplaySettings m_settings;
    QSet<QString> m_bookmarks;
    QHash<int, std::shared_ptr<SharedResult<QHash<int, QString>>>> m_verses;
    std::optional<TafsirListening> m_listening;
    TafsirBookLoader m_loader;
    QPointer<QuranAudioService> m_notifier;
    TafsirAudioFollow m_follow;
};

// The bookmarks as stored: sorted by code units.
QStringList sortedTafsirBookmarks(const QSet<QString>& ids);

} // namespace sq
