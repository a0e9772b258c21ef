#pragma once

// The application's wiring of the support chat: the one SupportController of the run, made on
// first use; the unread count the settings badge shows; the start at launch when a
// conversation exists (a user who never wrote starts no network work); opening the chat from
// a support alert once the home is ready; and the metadata that goes with every message.
// UI thread.

#include "core/json/json_value.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace sq {

class SupportController;

class AppSupport
{
public:
    AppSupport() = delete;

    // The origin of the sync service (the app's endpoints set it before anything asks).
    static void setServiceOrigin(const QUrl& origin);
    static QUrl serviceOrigin();

    // The controller, made on the first call; every later call shares it. A creation that
    // failed (no application-support folder, no service origin) fails every call of the run.
    static QFuture<SupportController*> controller();
    // The controller once made, else null.
    static SupportController* current();
    // The current controller's unread count; 0 while none exists.
    static int unread();
    // Makes and starts the controller when "state.json" exists in the support folder.
    static QFuture<void> warmUp();
    // Every opened support alert opens the chat (once the home is ready).
    static void listenForAnswers();
    // The shell's first frame has passed: once per run, honours an alert opened before it.
    static void homeReady();
    // The device description, then "appVersion", "buildNumber", the three settings when the
    // settings controller is registered, "reciter" when the recitation downloads are, and
    // "signedIn" false.
    static QFuture<JsonObject> metadata();

    // Opens the support chat once the controller exists and while the calling view is still
    // shown (a null context counts as shown): the screen is pushed full-screen over the
    // shell, one at a time (a second open while it is shown does nothing). Ends when that
    // screen has closed, at once when nothing was pushed; fails when there is no controller.
    static QFuture<void> open(QObject* context = nullptr);
    // A chat screen opened here is on screen.
    static bool isShowing();
    // The engine that makes the screen when the context names none (the first QML engine
    // that asked for AppSupportStatus).
    static void setScreenEngine(QQmlEngine* engine);

    // Tests: forgets the controller and the flags.
    static void resetForTesting();
};

// A chat screen pushed by AppSupport::open: the screen holds it and releases it when it goes,
// which ends the open and lets the next one push again.
class AppSupportScreenSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AppSupport::open")
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)

public:
    AppSupportScreenSession(SupportController* controller, std::function<void()> onRelease, QObject* parent = nullptr);
    ~AppSupportScreenSession() override;

    QObject* controllerObject() const;
    // Once: the screen is gone (also when the session goes first).
    Q_INVOKABLE void release();

private:
    QPointer<SupportController> m_controller;
    std::function<void()> m_onRelease;
};

// The unread count for views: follows the current controller.
class AppSupportStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int unread READ unread NOTIFY unreadChanged)

public:
    static AppSupportStatus* instance();
    static AppSupportStatus* create(QQmlEngine*, QJSEngine*);

    int unread() const { return m_unread; }
    // AppSupport reports each change of the controller here.
    void publish(int unread);

signals:
    void unreadChanged();

private:
    explicit AppSupportStatus(QObject* parent = nullptr);
    int m_unread = 0;
};

} // namespace sq
