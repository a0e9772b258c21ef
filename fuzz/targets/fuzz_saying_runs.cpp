// A saying's text as the downloaded sayings pack may hold it: its runs come in the order of
// the text and cover it exactly, each run's text is what its span holds (a quotation's inner
// words, a marker's ASCII digits), the heading rule keeps to its words, and the rich text keeps
// no markup of the text's own.

#include "fuzz/targets/fuzz_support.h"

#include "features/study/sayings/saying_runs.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QString text = QString::fromUtf8(sq::fuzz::bytesOf(data, size).toByteArray());
    qsizetype at = 0;
    for (const SayingRun& run : sayingRuns(text)) {
        SQ_FUZZ_CHECK(run.start == at && run.length > 0 && run.start + run.length <= text.size());
        const QString span = text.mid(run.start, run.length);
        switch (run.kind) {
        case SayingRun::Kind::Plain:
            SQ_FUZZ_CHECK(span == run.text);
            break;
        case SayingRun::Kind::Quotation:
            SQ_FUZZ_CHECK(span.mid(1, span.size() - 2) == run.text);
            SQ_FUZZ_CHECK(span.front() == QChar(0xFD3F) || span.front() == u'{');
            SQ_FUZZ_CHECK(span.back() == QChar(0xFD3E) || span.back() == u'}');
            break;
        case SayingRun::Kind::Marker:
            SQ_FUZZ_CHECK(span == QStringLiteral("[^") + run.text + QStringLiteral("]") && !run.text.isEmpty());
            for (const QChar c : run.text)
                SQ_FUZZ_CHECK(c >= u'0' && c <= u'9');
            break;
        }
        at = run.start + run.length;
    }
    SQ_FUZZ_CHECK(at == text.size());
    const std::optional<QString> heading = sayingHeading(text, QString());
    SQ_FUZZ_CHECK(heading.has_value() == !text.isEmpty());
    if (heading)
        SQ_FUZZ_CHECK(text.startsWith(heading->endsWith(QStringLiteral(" …")) ? heading->chopped(2) : *heading));
    const QString html = sayingRichText(text, {});
    SQ_FUZZ_CHECK(html.count(u'<') == html.count(u'>'));
    return 0;
}
