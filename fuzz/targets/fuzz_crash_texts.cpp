// A crash's texts from any error text and stack (a hook may see anything): the type stays
// within 80 characters, the message within 300 and on one line, the stack within 40 lines of
// at most 300 characters and 8192 in all; the hashes are 16 hexadecimal digits.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/crash_texts.h"

#include <QtCore/QRegularExpression>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QString input = QString::fromUtf8(sq::fuzz::bytesOf(data, size));
    // The first line is the error's text; the rest its stack.
    const qsizetype cut = input.indexOf(u'\n');
    const QString text = cut < 0 ? input : input.left(cut);
    const QString stack = cut < 0 ? QString() : input.mid(cut + 1);

    const QString type = crashType(CaughtError{std::nullopt, text});
    SQ_FUZZ_CHECK(!type.isEmpty() && type.size() <= 80);
    SQ_FUZZ_CHECK(crashType(CaughtError{text, std::nullopt}).size() <= 80);
    const QString message = crashMessage(CaughtError{std::nullopt, input});
    SQ_FUZZ_CHECK(message.size() <= 300 && !message.contains(u'\n'));

    const QString trimmed = trimCrashStack(stack);
    SQ_FUZZ_CHECK(trimmed.size() <= 8192);
    const QStringList lines = trimmed.split(u'\n');
    SQ_FUZZ_CHECK(lines.size() <= 40);
    for (const QString& line : lines)
        SQ_FUZZ_CHECK(line.size() <= 300);

    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    SQ_FUZZ_CHECK(hex.match(crashFingerprint(type, trimmed, message)).hasMatch());
    const QString signature = crashStackSignature(trimmed);
    SQ_FUZZ_CHECK(signature.isEmpty() || hex.match(signature).hasMatch());
    return 0;
}
