// The writer that tst_kill_during_write kills: from the generation it is given, round after
// round, it writes the preference file, a note in the notes database, a downloaded file (the
// atomic-file writer), the support state ("support/state.json") and the word reports' queue
// ("word_reports/queue.json", a report named after the round added), makes a reading plan with a
// month of day rows and deletes every older plan, then prints the generation it finished, until
// it is killed.
//   sq_crash_writer <folder> <first generation>

#include "tests/crash_safety/crash_payload.h"

#include "core/folders/atomic_file.h"
#include "core/prefs/file_preference_store.h"
#include "data/khatma/khatma_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "packages/app_support/support_store.h"
#include "packages/app_support/word_reports.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstdio>

using namespace sq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    qint64 generation = QByteArray(argv[2]).toLongLong();

    FilePreferenceStore preferences(folder.filePath(QStringLiteral("preferences.json")));
    QuranNotesRepository notes(folder.filePath(QString::fromLatin1(QuranNotesRepository::kFileName)), Clock::system(),
                               DatabaseExecution::Worker);
    KhatmaRepository plans(folder.filePath(QString::fromLatin1(KhatmaRepository::kFileName)), Clock::system(),
                           DatabaseExecution::Worker);
    const KhatmaWards wards = *KhatmaWards::decode(QStringLiteral("1:1,1:4"), QStringLiteral("1:7"));
    const QString download = folder.filePath(QStringLiteral("download.bin"));
    SupportStore support(folder.filePath(QStringLiteral("support")));
    WordReportQueue wordReports(folder.filePath(QStringLiteral("word_reports/queue.json")));
    for (;; ++generation) {
        const QString text = testing::crashText(generation);
        preferences.setString(QStringLiteral("crash.text"), text);
        preferences.setInt(QStringLiteral("crash.generation"), generation);
        preferences.flush();
        QFuture<void> saved = notes.saveMark(2, 255, int(generation % 6), text);
        testing::waitWithEvents(saved);
        if (!writeFileAtomically(download, testing::crashDownloadBytes(generation), nullptr, QStringLiteral(".part")))
            return 3;
        support.state().seq = generation;
        SupportMessage message;
        message.seq = generation;
        message.id = QStringLiteral("m");
        message.text = text;
        support.state().messages = {message};
        QFuture<void> supportSaved = support.save();
        testing::waitWithEvents(supportSaved);
        if (supportSaved.isCanceled())
            return 4;
        WordReport report;
        report.id = QStringLiteral("g%1").arg(generation);
        report.page = 1;
        report.at = QDateTime::currentDateTimeUtc();
        if (!wordReports.add(report, report.at))
            return 5;
        KhatmaCreation plan;
        plan.title = QString::number(generation);
        QFuture<KhatmaModel> made = plans.createScopedKhatma(wards, plan);
        testing::waitWithEvents(made);
        for (int day = 1; day <= 28; ++day) {
            QFuture<void> recorded =
                plans.recordDay(made.result().id, QStringLiteral("2024-02-%1").arg(day, 2, 10, QLatin1Char('0')), 1, 2);
            testing::waitWithEvents(recorded);
        }
        QFuture<QList<KhatmaModel>> all = plans.getAllKhatmas();
        testing::waitWithEvents(all);
        for (const KhatmaModel& older : all.result()) {
            if (older.id == made.result().id)
                continue;
            QFuture<void> deleted = plans.deleteKhatma(older.id);
            testing::waitWithEvents(deleted);
        }
        std::printf("%lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}
