#pragma once

// Small helpers of the timing tests: waiting for futures, files in a throw-away tree, and a
// timing source whose answer the test scripts.

#include "core/platform/error.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

namespace sq::testing {

template <class T>
T await(QFuture<T> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 15000);
    return future.result();
}

// The failure's text, or empty when the future answered.
template <class T>
QString awaitError(QFuture<T> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 15000);
    try {
        future.waitForFinished();
        if (future.resultCount() > 0)
            return QString();
        return QStringLiteral("cancelled");
    } catch (...) {
        return exceptionText(std::current_exception());
    }
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "{"reciter_id": id, "surah": surah, "ayahs": [...]}" with ayah i from starts[i-1] ms, each
// 500 ms long.
inline QByteArray surahDocument(const QString& id, int surah, const QList<int>& starts)
{
    SurahAyahTimings timings{id, surah, {}};
    for (int i = 0; i < starts.size(); ++i)
        timings.ayahs << AyahTiming::fromMs(i + 1, starts[i], starts[i] + 500);
    return timings.toJson().toJson();
}

SQ_DECLARE_ERROR(ScriptedSourceError);

// Answers what the test set: a raise, none, the given timings; counts the questions.
class ScriptedSource final : public QuranAudioMetadataRepository
{
public:
    enum class Mode { Raise, RaiseAtOnce, None, Answer };

    ScriptedSource(QString name, Mode mode, SurahAyahTimings answer = {})
        : m_name(std::move(name)), m_mode(mode), m_answer(std::move(answer))
    {
    }

    int asked = 0;

    QString sourceName() const override { return m_name; }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString&, int) override
    {
        ++asked;
        switch (m_mode) {
        case Mode::Raise:
            return QtFuture::makeExceptionalFuture<std::optional<SurahAyahTimings>>(
                std::make_exception_ptr(ScriptedSourceError(m_name + QStringLiteral(" failed"))));
        case Mode::RaiseAtOnce:
            throw ScriptedSourceError(m_name + QStringLiteral(" failed at once"));
        case Mode::None:
            return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>());
        case Mode::Answer:
            break;
        }
        return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>(m_answer));
    }
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override
    {
        return ayahFromSurah(id, surah, ayah);
    }

private:
    QString m_name;
    Mode m_mode;
    SurahAyahTimings m_answer;
};

} // namespace sq::testing
