#pragma once

// Whether a stack of printed ayahs of one surah shows printed or falls back as a whole: it
// loads every ayah together and shows once all are known and each has words (before that,
// when each has slots). An empty list always falls back. PrintedAyahs.qml binds to it.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class PrintedAyahStackState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> ayahs READ ayahs WRITE setAyahs NOTIFY inputsChanged)
    Q_PROPERTY(bool allKnown READ allKnown NOTIFY shownChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit PrintedAyahStackState(QObject* parent = nullptr);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    int surah() const { return m_surah; }
    void setSurah(int surah);
    QList<int> ayahs() const { return m_ayahs; }
    void setAyahs(const QList<int>& ayahs);
    bool allKnown() const { return m_allKnown; }
    bool shown() const { return m_shown; }

signals:
    void inputsChanged();
    void shownChanged();

private:
    void start();
    void build();

    bool m_complete = true;
    int m_surah = 0;
    QList<int> m_ayahs;
    quint64 m_generation = 0;
    bool m_allKnown = false;
    bool m_shown = false;
};

} // namespace sq
