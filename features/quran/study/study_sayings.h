#pragma once

// The transmitted-sayings card's side of the study room: the tray's sayings section loaded
// from the sayings pack (`loadTraySayings`: {installed, entries}, entries the ayah's sections
// as maps, the sayings views' sayingSectionMaps), and the pack as QML sees it (the singleton StudySayings: its state as properties,
// its catalogue entry, download and removal answered through callbacks, the count line).

#include "data/study_packs/sayings_pack.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

class ServiceRegistry;

// The section as the tool row and the card read it: {installed, entries}. The installed flag
// is the pack's answer; the entries the repository's sections ({words, kind, sayings: [{text,
// notes: [{n, text, commentary}]}]}), none without the pack. A failing call answers the
// empty value it stands for: not installed when the pack's answer fails, no entries when the
// repository's does.
QFuture<QVariant> loadTraySayings(SayingsPack& pack, SayingsRepository& repository, int surah, int ayah);

// The count line of the card's head: the number of sayings over the sections, as a count of
// "رواية"; empty for none.
QString sayingsCountText(const QVariantList& entries);

// In QML: the singleton StudySayings over the registry's pack (the process's by default).
class StudySayings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool installed READ installed NOTIFY stateChanged)
    // -1 while no download runs; else 0..0.9.
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // Whether the installed pack is the generated sample (its source line says so).
    Q_PROPERTY(bool sample READ sample NOTIFY sampleChanged)

public:
    static StudySayings* create(QQmlEngine* engine, QJSEngine*);
    explicit StudySayings(SayingsPack& pack, QObject* parent = nullptr);

    bool installed() const { return m_pack->state().installed; }
    double progress() const { return m_pack->state().progress.value_or(-1.0); }
    bool failed() const { return m_pack->state().failed; }
    bool sample() const { return m_sample; }

    // done({version, file, bytes}) or done(null) without a catalogue.
    Q_INVOKABLE void info(const QJSValue& done);
    // done(true) once installed; done(false) when it failed or one runs already.
    Q_INVOKABLE void download(const QJSValue& done = QJSValue());
    // done(false) during a download (nothing changes).
    Q_INVOKABLE void remove(const QJSValue& done = QJSValue());
    Q_INVOKABLE QString countText(const QVariantList& entries) const { return sayingsCountText(entries); }

signals:
    void stateChanged();
    void sampleChanged();

private:
    void answer(const QJSValue& done, const QJSValue& value);
    void readSample();

    QPointer<SayingsPack> m_pack;
    bool m_sample = false;
};

} // namespace sq
