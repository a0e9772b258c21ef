// The pack installer that tst_kill_during_pack_install kills: it installs "<id>.part" over
// "<id>" in the kind folder and kills itself (SIGKILL) right after the given step of the
// install (1: the old pack moved aside, 2: the new one renamed into place, 3: the old one
// deleted); step 0 runs the install to its end.
//   sq_pack_installer <kind folder> <id> <step>

#include "data/library_packs/internal/pack_folders.h"

#include <QtCore/QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace sq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    const int killAfter = QByteArray(argv[3]).toInt();
    try {
        library_packs_internal::installFolder(folder, id, [killAfter](int step) {
            if (step == killAfter)
                std::raise(SIGKILL);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
