#pragma once

// The counts the reciter views show over a voice's surah states (valid, ready ayah by ayah,
// in progress, broken, with an update), the number of surahs a voice offers, and the stats
// pills drawn from the counts.

#include "features/quran_audio/downloads/surah_download_state.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace sq {

struct Recitation;

class ReciterDownloadStats
{
    Q_GADGET
    Q_PROPERTY(int valid MEMBER valid CONSTANT)
    Q_PROPERTY(int ready MEMBER ready CONSTANT)
    Q_PROPERTY(int inProgress MEMBER inProgress CONSTANT)
    Q_PROPERTY(int broken MEMBER broken CONSTANT)
    Q_PROPERTY(int updates MEMBER updates CONSTANT)

public:
    int valid = 0;      // cache health valid
    int ready = 0;      // downloaded, timings ready, no update waiting
    int inProgress = 0; // downloading or verifying, or timings downloading (queued ones not)
    int broken = 0;     // partial while not paused, or corrupt
    int updates = 0;    // an update available

    static ReciterDownloadStats of(const QHash<int, SurahDownloadState>& states);
    bool operator==(const ReciterDownloadStats& other) const = default;
};

size_t qHash(const ReciterDownloadStats& stats, size_t seed = 0);

// In progress: the audio downloading or verifying, or the timings downloading.
bool isSurahDownloadInProgress(const SurahDownloadState& state);

// The surahs a voice offers: its list's length, or `fallback` (the Quran's count) for none.
int reciterSurahTotal(const Recitation& recitation, int fallback = 114);

struct ReciterStatPill
{
    QString label;
    int count = 0;
    // "green", "muted", "accent", "red".
    QString tone;
    bool operator==(const ReciterStatPill&) const = default;
};
// In order: "محملة" (always), "آية بآية" and "قيد التنزيل" (always; compact only from 1),
// "إصلاح" and "تحديث متاح" (only from 1).
QList<ReciterStatPill> reciterStatPills(const ReciterDownloadStats& stats, bool compact);

} // namespace sq

Q_DECLARE_METATYPE(sq::ReciterDownloadStats)
