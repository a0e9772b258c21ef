#pragma once

// What TasmeeMarkedAyah.qml binds: the plan of its words and flags, the colour of each printed
// word number and whether a typed word is flagged or missed. The missed colour follows the
// chrome, so a palette switch recolours the ayah. QML: TasmeeMarkedAyahState; the colours the
// callers pass: the singleton TasmeeMarkColours.

#include "features/tasmee/marks/tasmee_marked_ayah_plan.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

class TasmeeMarkedAyahState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList words READ words WRITE setWords NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> flaggedWords READ flaggedWords WRITE setFlaggedWords NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> missedWords READ missedWords WRITE setMissedWords NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    Q_PROPERTY(QColor missedColour READ missedColour NOTIFY planChanged)
    Q_PROPERTY(int expectedWordCount READ expectedWordCount NOTIFY planChanged)
    Q_PROPERTY(bool hasPlaces READ hasPlaces NOTIFY planChanged)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY planChanged)
    // Bumped with every new plan, so bindings over the invokables below follow it.
    Q_PROPERTY(int revision READ revision NOTIFY planChanged)

public:
    explicit TasmeeMarkedAyahState(QObject* parent = nullptr);

    QStringList words() const { return m_words; }
    void setWords(const QStringList& words);
    QList<int> flaggedWords() const { return m_flagged; }
    void setFlaggedWords(const QList<int>& positions);
    QList<int> missedWords() const { return m_missed; }
    void setMissedWords(const QList<int>& positions);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    QColor missedColour() const { return m_missedColour; }
    int expectedWordCount() const { return m_plan.expectedWordCount; }
    bool hasPlaces() const { return m_plan.hasPlaces; }
    QString spokenLabel() const { return m_words.join(u' '); }
    int revision() const { return m_revision; }
    const TasmeeMarkedAyahPlan& plan() const { return m_plan; }

    // The colour of a printed word number, or null when it keeps the ink.
    Q_INVOKABLE QVariant colourOf(int number) const;
    Q_INVOKABLE bool flaggedAt(int position) const;
    Q_INVOKABLE bool missedAt(int position) const;

signals:
    void inputsChanged();
    void planChanged();

private:
    void replan();

    QStringList m_words;
    QList<int> m_flagged;
    QList<int> m_missed;
    QColor m_colour;
    QColor m_missedColour;
    TasmeeMarkedAyahPlan m_plan;
    int m_revision = 0;
};

// tasmeeAlertColour and the missed colour on the current chrome.
class TasmeeMarkColours : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor alert READ alert NOTIFY changed)
    Q_PROPERTY(QColor missed READ missed NOTIFY changed)

public:
    explicit TasmeeMarkColours(QObject* parent = nullptr);
    static TasmeeMarkColours* create(QQmlEngine*, QJSEngine*) { return new TasmeeMarkColours; }

    QColor alert() const;
    QColor missed() const;

signals:
    void changed();
};

} // namespace sq
