#pragma once

// The sayings pack: a downloadable database of the reports transmitted about each ayah, in
// the sections of one book, each report with its numbered notes. `SayingsPack` is its life
// cycle over a `StudyPack` of the content service's "/vererivoru/sayings/" (installed.json
// after every install, removable); `SayingsRepository` answers an ayah's sections from it.

#include "data/study_packs/study_pack.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The catalogue's entry as the download panel shows it.
struct SayingsPackInfo
{
    qint64 version = 0;
    QString file;
    qint64 bytes = 0; // 0 when the catalogue gives none

    bool operator==(const SayingsPackInfo&) const = default;
};

using SayingsPackState = StudyPackState;

// "sayings": "sayings.db" with its four tables.
StudyPackSpec sayingsPackSpec();

class SayingsPack : public QObject
{
    Q_OBJECT

public:
    explicit SayingsPack(StudyPack::Ports ports, QObject* parent = nullptr);
    // The process-wide pack, made on first use over `studyPackAppPorts`.
    static SayingsPack& instance();

    SayingsPackState state() const { return m_pack.state(); }
    // None without a catalogue from the service or kept, or one without a version or file.
    QFuture<std::optional<SayingsPackInfo>> info();
    QFuture<bool> download() { return m_pack.download(); }
    QFuture<bool> isInstalled() { return m_pack.isInstalled(); }
    QFuture<std::optional<Database>> database() { return m_pack.database(); }
    // False (nothing changes) while a download runs.
    QFuture<bool> remove() { return m_pack.remove(); }

    StudyPack& pack() { return m_pack; }

signals:
    void stateChanged();

private:
    StudyPack m_pack;
};

struct SayingNote
{
    int n = 0;
    QString text;
    bool commentary = false; // else a plain footnote

    bool operator==(const SayingNote&) const = default;
};

struct Saying
{
    QString text;
    QList<SayingNote> notes; // by `n`

    bool operator==(const Saying&) const = default;
};

struct SayingSection
{
    QString words; // the ayah's words the section explains; empty when its title quotes none
    QString kind;
    QList<Saying> sayings; // at least one

    bool operator==(const SayingSection&) const = default;
};

class SayingsRepository
{
public:
    explicit SayingsRepository(SayingsPack& pack)
        : m_pack(pack)
    {
    }
    virtual ~SayingsRepository() = default;
    // The process's repository over `SayingsPack::instance()`.
    static SayingsRepository& instance();

    // The sections of an ayah in the edition's numbering, in the order of the sayings; empty
    // without the pack, for an ayah it holds nothing for, and on any error.
    virtual QFuture<QList<SayingSection>> forAyah(int surah, int ayah);
    // Whether the installed pack is the generated sample (its catalogue said so).
    QFuture<bool> isSample() { return m_pack.pack().installedIsSample(); }

    // The Quranic words a section's title quotes between "﴿" and "﴾", in plain spelling.
    static QString sectionWords(const QString& title);
    // A saying's or note's text without direction marks, trimmed.
    static QString cleanText(const QString& text);

    // Note rows are asked for in batches of this many sayings.
    static constexpr int kNoteBatch = 500;

private:
    SayingsPack& m_pack;
};

} // namespace sq
