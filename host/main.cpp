// The host program: sets up the process, creates the application and the engine, hands the engine to the
// application image and runs the event loop until the last window closes.

#include "app/app_image.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

#ifdef Q_OS_WIN
#include "host/console_win.h"
#endif

int main(int argc, char* argv[])
{
    sqAppBeforeStart();
#ifdef Q_OS_WIN
    sq::host::attachConsole();
#endif
    // The per-user folders are named after these, as the executable's version resource
    // names them on Windows.
    QCoreApplication::setOrganizationName(QStringLiteral("Zaytunhaus"));
    QCoreApplication::setApplicationName(QStringLiteral("Sadafiyyah Quran"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SQ_VERSION_STRING));

    QGuiApplication application(argc, argv);
    int status = 0;
    {
        QQmlApplicationEngine engine;
        // The image shows its root window once placed, or ends the run with 1 when none was
        // created.
        sqAppMain(&engine);
        status = application.exec();
    }
    return status;
}
