#pragma once

// The state of the tafsir reader screen: the book it reads (by id, or switched to), its load
// into reader data, and what the surah index shows. Opened at an ayah (surah and ayah in the
// edition's numbering) the screen goes straight to the per-ayah reader at that ayah's entry.
// A load belongs to the book it was started for: a later book's load drops an earlier one's
// result (a generation), and nothing lands after the state is gone. UI thread.

#include "features/library/tafsir_reader_data.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class TafsirReaderScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString bookId READ bookId WRITE setBookId NOTIFY bookChanged)
    // The edition's surah and ayah to open at; 0 for none. Both or neither count.
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY openingChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY openingChanged)
    Q_PROPERTY(bool opensAtAyah READ opensAtAyah NOTIFY openingChanged)
    // "loading", "failed" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY bookChanged)
    Q_PROPERTY(QString authorLine READ authorLine NOTIFY bookChanged)
    Q_PROPERTY(QVariantMap book READ bookValue NOTIFY bookChanged)
    // One tile per surah of the book: number, title, count, numberText, countText.
    Q_PROPERTY(QVariantList surahTiles READ surahTiles NOTIFY dataChanged)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY dataChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY dataChanged)
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY dataChanged)

public:
    static constexpr auto kFailedText = "تعذّر تحميل التفسير. أعد فتح التطبيق بعد اكتمال التحديث.";
    static constexpr auto kNoEntriesText = "لا يوجد تفسير في هذا الكتاب";

    explicit TafsirReaderScreenState(QObject* parent = nullptr);
    ~TafsirReaderScreenState() override;

    // The load starts once the view has set the inputs (tests call it themselves).
    void classBegin() override {}
    void componentComplete() override;

    QString bookId() const { return m_bookId; }
    void setBookId(const QString& id);
    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    bool opensAtAyah() const { return m_surah > 0 && m_ayah > 0; }
    QString status() const { return m_status; }
    QString bookTitle() const { return m_book ? m_book->titleAr : QString(); }
    QString authorLine() const;
    QVariantMap bookValue() const;
    QVariantList surahTiles() const;
    QString countsLine() const;
    int entryCount() const { return m_data ? int(m_data->entries.size()) : 0; }
    int initialIndex() const { return m_data ? m_data->initialIndex : 0; }

    // The entry the reader opens at for a surah's tile; -1 when the book has no entries (the
    // view then says so rather than open an empty reader).
    Q_INVOKABLE int readerIndexForSurah(int surah) const;
    // Loads the book of that id in place of the current one (the switcher's choice).
    Q_INVOKABLE void switchToBook(const QString& id);

    // For the per-ayah reader.
    TafsirReaderDataPtr data() const { return m_data; }
    std::optional<LibraryBook> book() const { return m_book; }
    std::optional<TafsirFocus> focus() const;
    // A book the reader switched to, with its data: shown when the user comes back.
    void adoptBook(const LibraryBook& book, TafsirReaderDataPtr data);
    // For tests: how books are loaded (before the first load).
    void setLoader(TafsirBookLoader loader) { m_loader = std::move(loader); }

signals:
    void bookChanged();
    void openingChanged();
    void statusChanged();
    void dataChanged();
    // Opened at an ayah: the reader is to be shown at this entry (once).
    void readerWanted(int index);
    // A short notice for the view to show as a toast.
    void notice(const QString& text);

private:
    void load(const QString& id);
    void setStatus(const QString& status);

    QString m_bookId;
    int m_surah = 0;
    int m_ayah = 0;
    bool m_started = false;
    bool m_readerShown = false;
    int m_generation = 0;
    QString m_status = QStringLiteral("loading");
    std::optional<LibraryBook> m_book;
    TafsirReaderDataPtr m_data;
    TafsirBookLoader m_loader;
};

} // namespace sq
