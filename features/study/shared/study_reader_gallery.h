#pragma once

// The full-screen study readers alone in a window (SQ_GALLERY=study_reader in test mode):
// SQ_GALLERY_SCREEN "card" (the default) shows the card reader over 2:255 with the ayah's real
// translations (the built-in English, the French and Urdu packs the sample server serves),
// "surah_info" the surah information screen over the sample record of surah 18
// (SQ_GALLERY_SURAH another);
// SQ_GALLERY_PALETTE=dark the dark chrome. The caller registers the reader's and the study
// services.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

class StudyReaderGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screen READ screen CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // AyahCardReaderScreen's properties.
    Q_PROPERTY(QVariantMap cardReader READ cardReader NOTIFY readyChanged)
    // SurahInfoScreen's facts.
    Q_PROPERTY(QVariantMap surahFacts READ surahFacts NOTIFY readyChanged)

public:
    explicit StudyReaderGallery(QObject* parent = nullptr);

    static void prepare();
    static QString screenName();

    QString screen() const { return screenName(); }
    bool ready() const { return m_ready; }
    QVariantMap cardReader() const { return m_cardReader; }
    QVariantMap surahFacts() const { return m_surahFacts; }

    // Reads what the screen shows; `ready` once it has.
    Q_INVOKABLE void load();

    // The card reader's sections of a Hafs ayah: the built-in English, then the French and the
    // Urdu of the served packs, each headed by its language and credited to its translator.
    static QVariantList translationSections(int surah, int hafsAyah, const QString& english,
                                            const QString& englishSource);

signals:
    void readyChanged();

private:
    void finish();

    bool m_started = false;
    bool m_ready = false;
    QVariantMap m_cardReader;
    QVariantMap m_surahFacts;
};

} // namespace sq
