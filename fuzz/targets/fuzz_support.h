#pragma once

// What every fuzz target shares: Qt's log kept quiet (readers log what they refuse, and a
// line per input slows a run down), a check that stops the run with its condition, and the
// input as a byte view.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sq::fuzz {

inline void quietLogs()
{
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg) {
                std::fprintf(stderr, "%s\n", qPrintable(message));
                std::abort();
            }
        });
        return true;
    }();
    (void)installed;
}

inline QByteArrayView bytesOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Structured values read off the front of an input, for targets whose reader takes more
// than bytes. Past the end every read gives its lowest value.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }
    quint64 bits(int bytes)
    {
        quint64 value = 0;
        for (int i = 0; i < bytes && m_at < m_size; ++i)
            value = (value << 8) | m_data[m_at++];
        return value;
    }
    bool flag() { return bits(1) & 1; }
    // A whole number in [low, high].
    qint64 whole(qint64 low, qint64 high) { return low + qint64(bits(4) % quint64(high - low + 1)); }
    // Any double, NaN and infinities included.
    double real()
    {
        const quint64 raw = bits(8);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    QByteArray bytes(qsizetype most)
    {
        const qsizetype count = qMin<qsizetype>(qsizetype(whole(0, most)), qsizetype(m_size - qMin(m_at, m_size)));
        QByteArray out(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += size_t(count);
        return out;
    }
    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char*>(m_data + qMin(m_at, m_size)), qsizetype(m_size - qMin(m_at, m_size)));
        m_at = m_size;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace sq::fuzz

// A reader's own promise that the input broke: reported as a crash, with the condition.
#define SQ_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
