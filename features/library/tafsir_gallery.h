#pragma once

// The tafsir reader's test screen (SQ_GALLERY=tafsir in test mode): SQ_GALLERY_TAFSIR names
// what it opens: "index" (the default) the surah index of «تفسير عيّنة ٣», "single" that book
// at al-Fatiha 2 (a page of one ayah), "spanning" «تفسير عيّنة ٥» at al-Baqarah 13 (inside a
// passage shared by several ayahs, its part in the tinted box); in the chrome
// SQ_GALLERY_PALETTE names. The books screen (SQ_GALLERY=tafsir_books) and the packs screen
// (SQ_GALLERY=library_packs, SQ_GALLERY_PACKS "tafsir" or "translation") share it.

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

private:
    Opening m_opening;
};

} // namespace sq
