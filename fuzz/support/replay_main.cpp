// The short fuzz pass of the test build: every target's seeds, then a fixed number of inputs
// mutated from them with a fixed random seed, so each run tries the same inputs and a finding
// repeats. Without libFuzzer's coverage feedback it finds less than scripts/fuzz does; its work
// is to catch a reader that breaks on what the long runs already covered.
//   fuzz_replay <target> <seed folder> <mutations>
// A sanitizer report or a failed check aborts, which fails the ctest entry.

#include "fuzz/support/replay_targets.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <random>

namespace {

// Bytes that readers of text and binary formats tend to decide on.
constexpr char kInteresting[] = {0, 1, '\x7f', '\x80', '\xff', '0', '9', '-', '.', 'e', ',', ':', '"', '\\',
                                 '{', '}', '[', ']', 'M', 'Z', 'c', ' ', '\n', '<', '>', '/'};

QByteArray mutate(const QList<QByteArray>& seeds, std::mt19937& random, qsizetype maxSize)
{
    auto below = [&](qsizetype n) { return n <= 0 ? qsizetype(0) : qsizetype(random() % quint64(n)); };
    QByteArray input = seeds.isEmpty() ? QByteArray() : seeds[below(seeds.size())];
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps; ++step) {
        switch (random() % 7) {
        case 0: // flip a bit
            if (!input.isEmpty())
                input[below(input.size())] ^= char(1 << (random() % 8));
            break;
        case 1: // a byte readers decide on
            if (!input.isEmpty())
                input[below(input.size())] = kInteresting[random() % sizeof(kInteresting)];
            break;
        case 2: { // insert random bytes
            QByteArray bytes(1 + below(8), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random());
            input.insert(below(input.size() + 1), bytes);
            break;
        }
        case 3: // delete a range
            if (!input.isEmpty()) {
                const qsizetype at = below(input.size());
                input.remove(at, 1 + below(qMin<qsizetype>(64, input.size() - at)));
            }
            break;
        case 4: // repeat a range
            if (!input.isEmpty()) {
                const qsizetype at = below(input.size());
                const QByteArray part = input.mid(at, 1 + below(32));
                input.insert(below(input.size() + 1), part);
            }
            break;
        case 5: // cut the end off
            input.truncate(below(input.size() + 1));
            break;
        default: // splice with another seed
            if (!seeds.isEmpty()) {
                const QByteArray& other = seeds[below(seeds.size())];
                const qsizetype at = below(input.size() + 1);
                input = input.left(at) + other.mid(below(other.size() + 1));
            }
            break;
        }
    }
    input.truncate(maxSize);
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <seed folder> <mutations>\n");
        return 2;
    }
    const sq::fuzz::ReplayTarget* target = sq::fuzz::replayTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target %s\n", argv[1]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    QList<QByteArray> seeds;
    qsizetype largest = 64;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        seeds.append(file.readAll());
        largest = qMax(largest, seeds.last().size());
    }
    for (const QByteArray& seed : std::as_const(seeds))
        target->run(reinterpret_cast<const uint8_t*>(seed.constData()), size_t(seed.size()));
    const long mutations = std::strtol(argv[3], nullptr, 10);
    std::mt19937 random(22);
    for (long i = 0; i < mutations; ++i) {
        const QByteArray input = mutate(seeds, random, largest + 64);
        target->run(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
    }
    std::printf("fuzz_replay %s: %lld seeds, %ld mutations\n", argv[1], static_cast<long long>(seeds.size()), mutations);
    return 0;
}
