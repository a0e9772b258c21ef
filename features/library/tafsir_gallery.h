#pragma once

// The tafsir reader's test screen (SQ_GALLERY=tafsir in test mode): SQ_GALLERY_TAFSIR names
// what it opens: "index" (the default) the surah index of «تفسير عيّنة ٣», "single" that book
// at al-Fatiha 2 (a page of one ayah), "spanning" «تفسير عيّنة ٥» at al-Baqarah 13 (inside a
// passage shared by several ayahs, its part in the tinted box); in the chrome
// SQ_GALLERY_PALETTE names. The books screen (SQ_GALLERY=tafsir_books) and the packs screen
// (SQ_GALLERY=library_packs, SQ_GALLERY_PACKS "tafsir" or "translation") share it, and so
// does the tafsir under the ayahs (SQ_GALLERY=tafsir_under, SQ_GALLERY_TAFSIR_UNDER "start"
// (the default: a surah's start), "shared" (a long passage shared by several ayahs) or
// "nobook" (no book offered)).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bookId READ bookId CONSTANT)
    Q_PROPERTY(int surah READ surah CONSTANT)
    Q_PROPERTY(int ayah READ ayah CONSTANT)
    Q_PROPERTY(QString screen READ screen CONSTANT)
    Q_PROPERTY(QString packsKind READ packsKind CONSTANT)
    Q_PROPERTY(QString underBookId READ underBookId CONSTANT)
    Q_PROPERTY(int underSurah READ underSurah CONSTANT)
    Q_PROPERTY(int underAyah READ underAyah CONSTANT)

public:
    struct Opening
    {
        QString bookId;
        int surah = 0;
        int ayah = 0;
    };

    explicit TafsirGallery(QObject* parent = nullptr);

    // The opening a SQ_GALLERY_TAFSIR value names.
    static Opening openingFor(const QString& kind);
    // The tafsir under the ayahs' opening a SQ_GALLERY_TAFSIR_UNDER value names ("nobook" also
    // offers no book).
    static Opening underOpeningFor(const QString& kind);
    // The palette the environment names (the services are the reader's gallery's).
    static void prepare();

    QString bookId() const { return m_opening.bookId; }
    int surah() const { return m_opening.surah; }
    int ayah() const { return m_opening.ayah; }
    // "tafsir_books", "library_packs", else the reader's.
    QString screen() const { return qEnvironmentVariable("SQ_GALLERY"); }
    QString packsKind() const
    {
        return qEnvironmentVariable("SQ_GALLERY_PACKS") == QLatin1String("translation") ? QStringLiteral("translation")
                                                                                       : QStringLiteral("tafsir");
    }

    QString underBookId() const { return m_under.bookId; }
    int underSurah() const { return m_under.surah; }
    int underAyah() const { return m_under.ayah; }

private:
    Opening m_opening;
    Opening m_under;
};

} // namespace sq
