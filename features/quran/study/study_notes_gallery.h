#pragma once

// The study notes alone in a window (SQ_GALLERY=study_notes in test mode): the rulings of an
// ayah with a sample picture (SQ_GALLERY_AYAH, Hafs "2:106" by default) as the tray's card lists
// them, then the short tafsir's extras of that ayah. The pictures come from the content service
// the program is pointed at (SQ_CONTENT_SERVER; a closed port shows the offline message);
// SQ_GALLERY_PALETTE=dark the dark chrome.

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class StudyNotesGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(int surah READ surah CONSTANT)
    // In the edition's numbering.
    Q_PROPERTY(int ayah READ ayah CONSTANT)
    Q_PROPERTY(QVariantList items READ items NOTIFY readyChanged)
    Q_PROPERTY(QVariant extras READ extras NOTIFY readyChanged)

public:
    explicit StudyNotesGallery(QObject* parent = nullptr);

    static void prepare();

    bool ready() const { return m_ready; }
    int surah() const { return m_surah; }
    int ayah() const { return m_ayah; }
    QVariantList items() const { return m_items; }
    QVariant extras() const { return m_extras; }

    Q_INVOKABLE void load();
    // The surah's printed name once loaded, else its number.
    Q_INVOKABLE QString surahName(int surah) const;

signals:
    void readyChanged();

private:
    int m_surah = 2;
    int m_ayah = 1;
    bool m_started = false;
    bool m_ready = false;
    QVariantList m_items;
    QVariant m_extras;
    QHash<int, QString> m_names;
};

} // namespace sq
