/*
 * Saves a picture of the application's first window to a PNG file and ends the process with an
 * exit code that tells whether it worked. installFromEnvironment reads the settings and hands an
 * existing window to attach at once, or waits for the engine to create one. attach starts a delay
 * at the first frame shown and grabs the window when it runs out.
 */
#include "app/screenshot.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>

#include <cstdio>

namespace sq {

namespace {

QQuickWindow* firstWindow(QQmlApplicationEngine* engine)
{
    for (QObject* root : engine->rootObjects()) {
        if (auto* window = qobject_cast<QQuickWindow*>(root))
            return window;
    }
    return nullptr;
}

void attach(QQuickWindow* window, const QString& path, int delayMs)
{
    if (const QSize size = ScreenshotOnFirstFrames::sizeFromEnvironment(); size.isValid())
        window->resize(size);

    // A still window draws one frame and then stops; wait after it for late content.
    auto frames = std::make_shared<int>(0);
    QPointer<QQuickWindow> guard(window);
    // With the window as context, the lambda runs on the window's thread even when the signal
    // comes from a render thread. The count is shared because a lambda's own copies are const.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (++*frames != 1)
            return;
        QTimer::singleShot(delayMs, window, [=] {
            if (!guard)
                return;
            const QImage image = guard->grabWindow();
            const bool saved = !image.isNull() && image.save(path, "PNG");
            std::fprintf(stderr, "screenshot: %s %s\n", saved ? "saved" : "failed to save",
                         qPrintable(path));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    // Asks for a frame, since a still window that has already drawn would swap no other and the
    // timer would never start.
    window->requestUpdate();
}

} // namespace

QSize ScreenshotOnFirstFrames::sizeFromEnvironment()
{
    const QList<QByteArray> parts = qgetenv("SQ_SCREENSHOT_SIZE").split('x');
    // "1280x800" gives two parts and a valid size. "1280", "0x800" and "axb" fail, as toInt
    // returns 0 for text that is not a number.
    if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
        return QSize(parts[0].toInt(), parts[1].toInt());
    return {};
}

void ScreenshotOnFirstFrames::installFromEnvironment(QQmlApplicationEngine* engine)
{
    const QString path = qEnvironmentVariable("SQ_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    int delayMs = qEnvironmentVariableIntValue("SQ_SCREENSHOT_DELAY_MS", &ok);
    // Unset or not a number gives 800, while an explicit 0 is kept.
    if (!ok)
        delayMs = 800;

    if (QQuickWindow* window = firstWindow(engine)) {
        attach(window, path, delayMs);
        return;
    }
    // The root view may be created later (after asynchronous start-up steps).
    QObject::connect(engine, &QQmlApplicationEngine::objectCreated, engine,
                     [engine, path, delayMs](QObject* object, const QUrl&) {
                         if (auto* window = qobject_cast<QQuickWindow*>(object)) {
                             // A window created after the first one fails this comparison and is
                             // not captured.
                             if (firstWindow(engine) == window)
                                 attach(window, path, delayMs);
                         }
                     });
}

} // namespace sq
