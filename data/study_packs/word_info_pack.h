#pragma once

// The word-info pack: a downloadable database that gives every word of the edition its Hafs
// counterpart's text, meaning, i'rab and sarf. `WordInfoPack` is what the word study card
// reads (its state, the download, the installed flag, one word); `DownloadableWordInfoPack`
// answers it over a `StudyPack` of the content service's "/vererivoru/word_info/". No
// installed.json is written and the pack cannot be removed from within the application.

#include "data/study_packs/study_pack.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace sq {

// A word's study texts; an empty text where the pack has none.
struct WordInfo
{
    QString meaning;
    QString irab;
    QString sarf;
    QString hafsText;

    bool operator==(const WordInfo&) const = default;
};

using WordInfoPackState = StudyPackState;

// The port: its state published on every change.
class WordInfoPack : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual WordInfoPackState state() const = 0;
    virtual QFuture<bool> download() = 0;
    virtual QFuture<bool> isInstalled() = 0;
    // The edition's word (its key as the printed word index numbers words): none without the
    // pack, for a word it does not hold, or when the read fails.
    virtual QFuture<std::optional<WordInfo>> word(int surah, int ayah, int word) = 0;

signals:
    void stateChanged();
};

// "word_info": "word_info.db" with its `words` and `texts` tables.
StudyPackSpec wordInfoPackSpec();

class DownloadableWordInfoPack final : public WordInfoPack
{
    Q_OBJECT

public:
    explicit DownloadableWordInfoPack(StudyPack::Ports ports, QObject* parent = nullptr);
    // The process-wide pack, made on first use over `studyPackAppPorts`.
    static DownloadableWordInfoPack& instance();

    WordInfoPackState state() const override { return m_pack.state(); }
    QFuture<bool> download() override { return m_pack.download(); }
    QFuture<bool> isInstalled() override { return m_pack.isInstalled(); }
    QFuture<std::optional<WordInfo>> word(int surah, int ayah, int word) override;

    StudyPack& pack() { return m_pack; }

private:
    StudyPack m_pack;
};

} // namespace sq
