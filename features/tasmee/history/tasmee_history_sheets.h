#pragma once

// What the history's two sheets read once they are open: a sitting's units with their
// verdicts and clips (the units that fail to load leave the sheet loading), and a spot's ayah
// words (empty when they cannot be read). Each answers only while its sheet is open.
// QML: TasmeeSittingUnits, TasmeeSpotWords.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TasmeeSittingUnits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sittingId READ sittingId WRITE setSittingId NOTIFY sittingIdChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY unitsChanged)
    // {label, verdict, tone, glyph, offered, clipKey, clipStart, clipLength, unit} each; `unit`
    // is what the history opens a spot from.
    Q_PROPERTY(QVariantList units READ units NOTIFY unitsChanged)

public:
    using QObject::QObject;

    QString sittingId() const { return m_sittingId; }
    void setSittingId(const QString& id);
    bool loaded() const { return m_loaded; }
    QVariantList units() const { return m_units; }

signals:
    void sittingIdChanged();
    void unitsChanged();

private:
    QString m_sittingId;
    bool m_loaded = false;
    QVariantList m_units;
    quint64 m_generation = 0;
};

class TasmeeSpotWords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY ayahChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY ayahChanged)
    Q_PROPERTY(bool read READ isRead NOTIFY wordsChanged)
    Q_PROPERTY(QStringList words READ words NOTIFY wordsChanged)

public:
    using QObject::QObject;

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    bool isRead() const { return m_read; }
    QStringList words() const { return m_words; }

signals:
    void ayahChanged();
    void wordsChanged();

private:
    void readWords();

    int m_surah = 0;
    int m_ayah = 0;
    bool m_read = false;
    QStringList m_words;
    quint64 m_generation = 0;
};

} // namespace sq
