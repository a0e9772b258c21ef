#pragma once

// The per-ayah lists of the study database: reflections (with the topic notes after them),
// rhetoric notes, the topics an ayah belongs to (and the ayahs of a topic) and the meanings
// of its words. Ayahs in Qalun numbering; nothing fails (no database or any error: the empty
// list). Each is registered by type.

#include "data/study/study_query.h"
#include "data/study/study_records.h"

#include <QtCore/QFuture>
#include <QtCore/QPair>

namespace sq {

class WaqafatRepository
{
public:
    explicit WaqafatRepository(StudyHandle handle = vererivoruHandle());
    // Written notes, then talk clips retitled (fallback "مقطع مرئي"). A failure of the topic
    // notes alone keeps the reflections.
    QFuture<QList<WaqfaNote>> getNotes(int surah, int ayah) const;

private:
    StudyHandle m_handle;
};

class BalaghaRepository
{
public:
    explicit BalaghaRepository(StudyHandle handle = vererivoruHandle());
    // Notes longer than 25 characters not starting "وقفات مع"; written, then talks.
    QFuture<QList<BalaghaNote>> getNotes(int surah, int ayah) const;

private:
    StudyHandle m_handle;
};

class AyahTopicsRepository
{
public:
    explicit AyahTopicsRepository(StudyHandle handle = vererivoruHandle());
    QFuture<QList<AyahTopic>> getTopics(int surah, int ayah) const;
    // The topic's ayahs as (surah, Qalun ayah), each once at its first place; Hafs 1:1 left out.
    QFuture<QList<QPair<int, int>>> getAyahsForTopic(qint64 topicId) const;

private:
    StudyHandle m_handle;
};

class WordMeaningsRepository
{
public:
    explicit WordMeaningsRepository(StudyHandle handle = vererivoruHandle());
    QFuture<QList<WordMeaning>> getWords(int surah, int ayah) const;
    // Whether the study database opens.
    QFuture<bool> isAvailable() const;

private:
    StudyHandle m_handle;
};

} // namespace sq
