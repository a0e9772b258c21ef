// The main of every Qt Quick test runner, compiled once for all of them. Each runner links a
// generated file beside it that names the runner (sqQuickTestName) and imports its static
// QML plugins, and defines sqQuickTestSetup (a no-op unless the runner has its own).

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QAccessible>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickTest/quicktest.h>

void sqQuickTestSetup(QQmlEngine* engine);
extern const char sqQuickTestName[];

// TestFrames.render(item): waits for the item's window to swap a frame, like the test case's
// waitForRendering, but when no frame comes within idleMs it returns at once instead of
// sitting out the whole timeout: a scene with nothing to redraw has nothing to wait for.
// Returns true when a frame was swapped.
class TestFrames : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE bool render(QQuickItem* item, int timeout = 5000, int idleMs = 500)
    {
        QQuickWindow* window = item ? item->window() : nullptr;
        if (!window)
            return false;
        bool swapped = false;
        QEventLoop loop;
        // Both connections end with the loop, their context.
        connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
            swapped = true;
            loop.quit();
        });
        QTimer idle;
        idle.setSingleShot(true);
        connect(&idle, &QTimer::timeout, &loop, &QEventLoop::quit);
        idle.start(qMax(0, qMin(idleMs, timeout)));
        // The loop ends at the first swap, or when none came within the idle limit (never
        // later than the timeout).
        loop.exec();
        return swapped;
    }
};

// TestAccessible: what a screen reader reads of an item and does with it, through QAccessible:
// its accessible name, its button children's names, and a child's press.
class TestAccessible : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString name(QQuickItem* item) const
    {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }
    Q_INVOKABLE QStringList childNames(QQuickItem* item) const
    {
        QStringList out;
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        for (int i = 0; face && i < face->childCount(); ++i) {
            if (QAccessibleInterface* child = face->child(i); child && child->role() == QAccessible::Button)
                out << child->text(QAccessible::Name);
        }
        return out;
    }
    // How many of the things a screen reader reaches in the item's window (leaving out what it
    // is told is not shown, and all under it) are the item or inside it.
    Q_INVOKABLE int reached(QQuickItem* item) const
    {
        QAccessibleInterface* face = item && item->window() ? QAccessible::queryAccessibleInterface(item->window())
                                                              : nullptr;
        return face ? reached(face, item, 0) : 0;
    }
    // Presses the button child of that name; false when there is none.
    Q_INVOKABLE bool press(QQuickItem* item, const QString& childName) const
    {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        for (int i = 0; face && i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            if (child && child->text(QAccessible::Name) == childName && child->actionInterface()) {
                child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return true;
            }
        }
        return false;
    }

private:
    static int reached(QAccessibleInterface* face, QQuickItem* within, int depth)
    {
        if (depth > 64 || face->state().invisible)
            return 0;
        int count = 0;
        for (auto* item = qobject_cast<QQuickItem*>(face->object()); item; item = item->parentItem()) {
            if (item == within) {
                count = 1;
                break;
            }
        }
        for (int i = 0; i < face->childCount(); ++i) {
            if (QAccessibleInterface* child = face->child(i))
                count += reached(child, within, depth + 1);
        }
        return count;
    }
};

// Typing any text: the test case's keyClick knows only Latin letters.
class TestTyping : public QObject
{
    Q_OBJECT

public:
    // Sends each character as one key press and release to the item's window (its focused
    // item takes them).
    Q_INVOKABLE void type(QQuickItem* item, const QString& text) const
    {
        QQuickWindow* window = item ? item->window() : nullptr;
        if (!window)
            return;
        for (const QChar c : text) {
            const int key = c == u' ' ? int(Qt::Key_Space) : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window, &release);
        }
    }
};

class SqQuickTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        sqQuickTestSetup(engine);
    }
};

int main(int argc, char** argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    qmlRegisterSingletonType<TestFrames>("Qirfa.Testing", 1, 0, "TestFrames",
                                         [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestFrames; });
    qmlRegisterSingletonType<TestAccessible>("Qirfa.Testing", 1, 0, "TestAccessible",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestAccessible; });
    qmlRegisterSingletonType<TestTyping>("Qirfa.Testing", 1, 0, "TestTyping",
                                         [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestTyping; });
    SqQuickTestSetup setup;
    return quick_test_main_with_setup(argc, argv, sqQuickTestName, nullptr, &setup);
}

#include "quick_test_main.moc"
