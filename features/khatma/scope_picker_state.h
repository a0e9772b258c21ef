#pragma once

#include "features/khatma/khatma_mushaf.h"
#include "features/khatma/scope_choice.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

// The scope picker's rules: the kind chips, the pick remembered for each kind shown, the two
// sides kept in order (a side set past the other brings it along), the wheels' items and
// labels, the juz shortcuts and the description of the choice. The sheet's wheels follow
// `wheelMoveRequested` and are made anew on each kind change (`wheelsGeneration`).
class ScopePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by the new-plan form")
    Q_PROPERTY(QStringList chips READ chips CONSTANT)
    Q_PROPERTY(int kindIndex READ kindIndex NOTIFY changed)
    Q_PROPERTY(QString kindKey READ kindKey NOTIFY changed)
    Q_PROPERTY(int from READ from NOTIFY changed)
    Q_PROPERTY(int to READ to NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool showsShortcuts READ showsShortcuts NOTIFY changed)
    Q_PROPERTY(bool ayahWheels READ ayahWheels NOTIFY changed)
    Q_PROPERTY(bool rangeWheels READ rangeWheels NOTIFY changed)
    Q_PROPERTY(int fromSurah READ fromSurah NOTIFY changed)
    Q_PROPERTY(int fromAyah READ fromAyah NOTIFY changed)
    Q_PROPERTY(int toSurah READ toSurah NOTIFY changed)
    Q_PROPERTY(int toAyah READ toAyah NOTIFY changed)
    Q_PROPERTY(int wheelsGeneration READ wheelsGeneration NOTIFY wheelsDropped)

public:
    ScopePickerState(std::shared_ptr<const KhatmaMushaf> mushaf, ScopeChoice initial, QObject* parent = nullptr);

    static const QList<KhatmaScopeKind>& kinds();

    QStringList chips() const;
    int kindIndex() const;
    KhatmaScopeKind kind() const { return m_kind; }
    QString kindKey() const;
    int from() const { return pick(m_kind).first; }
    int to() const { return pick(m_kind).second; }
    int count() const { return countOf(m_kind); }
    bool canFinish() const { return choice().range(m_mushaf->index()).has_value(); }
    QString description() const;
    bool showsShortcuts() const { return m_kind == KhatmaScopeKind::Juz; }
    bool ayahWheels() const { return m_kind == KhatmaScopeKind::Ayahs; }
    bool rangeWheels() const { return m_kind != KhatmaScopeKind::Ayahs && m_kind != KhatmaScopeKind::Quran; }
    int fromSurah() const { return ayahAt(from()).surah; }
    int fromAyah() const { return ayahAt(from()).ayah; }
    int toSurah() const { return ayahAt(to()).surah; }
    int toAyah() const { return ayahAt(to()).ayah; }
    int wheelsGeneration() const { return m_wheelsGeneration; }

    ScopeChoice choice() const;

    // The label of item n (from 1) of the current kind's range wheels.
    Q_INVOKABLE QString label(int n) const;
    // "n · name" of surah n, for the ayah rows' surah wheels.
    Q_INVOKABLE QString surahLabel(int n) const;
    Q_INVOKABLE int ayahCount(int surah) const;
    Q_INVOKABLE QString ayahLabel(int n) const;

    Q_INVOKABLE void chooseKind(int index);
    // A range wheel's item (from 0) chosen on the from or the to side.
    Q_INVOKABLE void chooseFrom(int item);
    Q_INVOKABLE void chooseTo(int item);
    Q_INVOKABLE void chooseShortcut(int juz);
    // An ayah row's surah (from 0) or ayah (from 0) chosen.
    Q_INVOKABLE void chooseSurah(bool fromRow, int item);
    Q_INVOKABLE void chooseAyah(bool fromRow, int item);

signals:
    void changed();
    // The wheels of the old kind go: the sheet builds the new kind's afresh.
    void wheelsDropped();
    // A wheel that exists should show this item (after the frame, without animation).
    void wheelMoveRequested(const QString& key, int item);

private:
    std::pair<int, int> pick(KhatmaScopeKind kind) const;
    std::pair<int, int> defaultPick(KhatmaScopeKind kind) const;
    int countOf(KhatmaScopeKind kind) const;
    KhatmaAyah ayahAt(int position) const;
    void set(KhatmaScopeKind kind, std::optional<int> from, std::optional<int> to);

    std::shared_ptr<const KhatmaMushaf> m_mushaf;
    KhatmaScopeKind m_kind;
    QHash<int, std::pair<int, int>> m_picks; // by kind
    int m_wheelsGeneration = 0;
};

} // namespace sq
