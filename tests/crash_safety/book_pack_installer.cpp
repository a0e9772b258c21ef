// The printed book installer that tst_kill_during_book_install kills: it installs a pack file
// through the book pack's own install and kills itself (SIGKILL) right after the given step of
// the swap (1: the old pack moved aside, 2: the new one in place, 3: the old one deleted);
// step 0 runs the install to its end.
//   sq_book_pack_installer <library_packs folder> <pack file> <sha256> <step>

#include "data/book_pack/book_pack.h"

#include <QtCore/QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace sq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const int killAfter = QByteArray(argv[4]).toInt();
    BookPack::setSwapHookForTesting([killAfter](int step) {
        if (step == killAfter)
            std::raise(SIGKILL);
    });
    BookPack pack(BookPack::kRevivId, {.root = QString::fromLocal8Bit(argv[1])});
    QFuture<void> installing = pack.installFromZip(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    while (!installing.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    try {
        installing.waitForFinished();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
