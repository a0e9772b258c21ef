#pragma once

// A scripted recitation engine and download controller for the reader's recitation tests:
// it records every command, answers from what the test set (the playback state, the resume
// offer, each surah's download state, the leftovers), fails the commands the test names and
// holds the ones it asks to hold until released.

#include "features/quran/reader/reader_recitation_audio.h"

#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <exception>
#include <functional>
#include <memory>

namespace sq::testing {

class ScriptedRecitationAudio final : public ReaderRecitationAudio
{
public:
    bool player = true;
    bool downloads = true;
    QuranAudioPlaybackState state;
    // Every command in order: "pause", "resumeSurah 2", "setReciter voice", "playAsSaved 2" …
    QStringList calls;
    bool resumes = false;
    // A command by name ("pause", "playSurah", …) fails with this error.
    QHash<QString, std::exception_ptr> failures;
    // A command by name waits until release(name).
    QSet<QString> holds;
    QHash<QString, std::shared_ptr<QPromise<void>>> held;
    QHash<int, SurahDownloadState> surahStates;
    // Runs when a surah's download is asked (it may change the states).
    std::function<void(int surah)> onDownload;
    QString reciter = QStringLiteral("voice");
    // The saved each-ayah repeat and its gap.
    int eachAyah = 3;
    QuranRepeatGap ayahGap;
    std::optional<QuranResumeOffer> offer;
    std::optional<LeftoverRecordings> leftover;
    bool hintDue = false;
    int hintsAsked = 0;

    void publish(const QuranAudioPlaybackState& s)
    {
        state = s;
        emit playbackChanged();
    }
    void setLeftover(std::optional<LeftoverRecordings> l)
    {
        leftover = std::move(l);
        emit leftoversChanged();
    }
    void release(const QString& name)
    {
        if (auto p = held.take(name))
            p->finish();
    }

    bool hasPlayer() const override { return player; }
    QuranAudioPlaybackState playback() const override { return state; }
    QFuture<void> pause() override { return command(QStringLiteral("pause"), QString()); }
    QFuture<void> resume() override { return command(QStringLiteral("resume"), QString()); }
    QFuture<bool> resumeSurah(int surah, int eachAyah, QuranRepeatGap) override
    {
        calls << QStringLiteral("resumeSurah %1 each %2").arg(surah).arg(eachAyah);
        if (failures.contains(QStringLiteral("resumeSurah"))) {
            QPromise<bool> p;
            p.start();
            p.setException(failures.value(QStringLiteral("resumeSurah")));
            p.finish();
            return p.future();
        }
        return QtFuture::makeReadyFuture(resumes);
    }
    QFuture<void> setReciter(const QString& id) override { return command(QStringLiteral("setReciter"), id); }
    // "stepAyah 1": lands where `step` answers (none: nowhere); fails as "stepAyah" is told.
    std::function<std::optional<QuranStepPlace>(int delta)> step;
    QFuture<std::optional<QuranStepPlace>> stepAyah(int delta) override
    {
        calls << QStringLiteral("stepAyah %1").arg(delta);
        QPromise<std::optional<QuranStepPlace>> p;
        p.start();
        if (failures.contains(QStringLiteral("stepAyah")))
            p.setException(failures.value(QStringLiteral("stepAyah")));
        else
            p.addResult(step ? step(delta) : std::nullopt);
        p.finish();
        return p.future();
    }
    QFuture<void> playSurah(int surah) override { return command(QStringLiteral("playSurah"), QString::number(surah)); }
    QFuture<void> playSurahAsSaved(int surah) override
    {
        return command(QStringLiteral("playAsSaved"), QString::number(surah));
    }
    QFuture<void> resumeOrPlaySurahAsSaved(int surah) override
    {
        return command(QStringLiteral("resumeOrPlay"), QString::number(surah));
    }
    QFuture<void> playAyah(int surah, int ayah) override
    {
        return command(QStringLiteral("playAyah"), QStringLiteral("%1:%2").arg(surah).arg(ayah));
    }
    QFuture<void> repeatAyah(int surah, int ayah, int count, QuranRepeatGap gap) override
    {
        return command(QStringLiteral("repeatAyah"),
                       QStringLiteral("%1:%2 x%3 gap %4").arg(surah).arg(ayah).arg(count).arg(gap.code()));
    }
    QFuture<void> playFromAyah(int surah, int ayah, int each, QuranRepeatGap gap) override
    {
        return command(QStringLiteral("playFromAyah"),
                       QStringLiteral("%1:%2 each %3 gap %4").arg(surah).arg(ayah).arg(each).arg(gap.code()));
    }
    int savedEachAyahRepeat() const override { return eachAyah; }
    QuranRepeatGap savedAyahRepeatGap() const override { return ayahGap; }
    std::optional<QuranResumeOffer> resumeOffer() const override { return offer; }
    void offerLongAyahHint(const QuranAudioPlaybackState&, QObject*, std::function<void()> show) override
    {
        ++hintsAsked;
        if (std::exchange(hintDue, false) && show)
            show();
    }

    bool hasDownloads() const override { return downloads; }
    QString selectedReciter() const override { return reciter; }
    QFuture<void> refreshOne(int surah) override { return command(QStringLiteral("refresh"), QString::number(surah)); }
    SurahDownloadState stateFor(int surah) const override
    {
        return surahStates.value(surah, SurahDownloadState::defaultFor(surah));
    }
    QFuture<void> downloadSurah(int surah) override
    {
        QFuture<void> f = command(QStringLiteral("download"), QString::number(surah));
        if (onDownload)
            onDownload(surah);
        return f;
    }
    std::optional<LeftoverRecordings> leftovers() const override { return leftover; }

private:
    QFuture<void> command(const QString& name, const QString& argument)
    {
        calls << (argument.isEmpty() ? name : name + u' ' + argument);
        auto p = std::make_shared<QPromise<void>>();
        p->start();
        if (failures.contains(name)) {
            p->setException(failures.value(name));
            p->finish();
        } else if (holds.contains(name)) {
            held.insert(name, p);
        } else {
            p->finish();
        }
        return p->future();
    }
};

// A playback state of the given status (surah and ayah when given).
inline QuranAudioPlaybackState scriptedState(QuranPlaybackStatus status, std::optional<int> surah = std::nullopt,
                                             std::optional<int> ayah = std::nullopt)
{
    QuranAudioPlaybackState s;
    s.status = status;
    s.surahNumber = surah;
    s.ayahNumber = ayah;
    return s;
}

} // namespace sq::testing
