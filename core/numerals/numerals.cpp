/*
 * Rewrites the digits of a text into one of two sets, through a single mapping function behind
 * each public conversion. The switch is one atomic flag, read by the overload that takes no digit
 * set and changed only by its setter, which also tells the observers.
 */
#include "core/numerals/numerals.h"

#include "core/numerals/numerals_switch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtQml/QJSEngine>

#include <atomic>

namespace sq {
namespace {

constexpr char16_t kArabicIndicZero = 0x0660;

// Relaxed loads are enough, because no other data is published through this flag.
std::atomic<bool> s_useEastern{false};

bool isArabicIndicDigit(char16_t c) { return c >= 0x0660 && c <= 0x0669; }
bool isWesternDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Maps the digits of both sets to one of them in a single pass; detaches only on the first
// character that changes, so text without foreign digits is shared, not copied.
QString mapDigits(const QString& text, bool eastern)
{
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = begin[i];
        if (eastern ? isWesternDigit(c) : isArabicIndicDigit(c))
            break;
    }
    if (i == size)
        return text;

    QString out = text;
    // data() detaches the copy here; the index stays valid because the contents are equal, and the
    // characters before it need no change.
    char16_t* data = reinterpret_cast<char16_t*>(out.data());
    for (; i < size; ++i) {
        const char16_t c = data[i];
        if (eastern && isWesternDigit(c))
            data[i] = char16_t(kArabicIndicZero + (c - u'0'));
        else if (!eastern && isArabicIndicDigit(c))
            data[i] = char16_t(u'0' + (c - kArabicIndicZero));
    }
    return out;
}

} // namespace

QString toWesternNumerals(const QString& text)
{
    return mapDigits(text, false);
}

QString formatNumerals(const QString& text, bool eastern)
{
    return mapDigits(text, eastern);
}

QString formatNumerals(const QString& text)
{
    return mapDigits(text, s_useEastern.load(std::memory_order_relaxed));
}

QString toArabicDigits(qint64 n)
{
    return mapDigits(QString::number(n), true);
}

void setNumeralsUseEastern(bool eastern)
{
    // The exchange stores the new value before the signal goes out, so handlers that read the
    // switch see it.
    if (s_useEastern.exchange(eastern) == eastern)
        return;
    emit NumeralsSwitch::instance()->useEasternChanged();
}

bool numeralsUseEastern()
{
    return s_useEastern.load(std::memory_order_relaxed);
}

} // namespace sq
