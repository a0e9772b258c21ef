// The word reports' queue file as the disk holds it (torn, tampered with or old): every report
// read has its members' types and a known choice; the queue written back reads the same.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/word_reports.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QList<WordReport> reports = WordReportQueue::decode(sq::fuzz::bytesOf(data, size).toByteArray());
    for (const WordReport& report : reports) {
        SQ_FUZZ_CHECK(report.at.isValid());
        SQ_FUZZ_CHECK(wordReportChoiceFromWire(wordReportChoiceWire(report.choice)) == report.choice);
    }
    const QByteArray written = WordReportQueue::encode(reports);
    const QList<WordReport> again = WordReportQueue::decode(written);
    SQ_FUZZ_CHECK(again.size() == reports.size());
    for (qsizetype i = 0; i < again.size(); ++i)
        SQ_FUZZ_CHECK(again[i].toBody(std::nullopt) == reports[i].toBody(std::nullopt));
    return 0;
}
