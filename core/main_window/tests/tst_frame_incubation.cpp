// The engine's incubation between the window's frames, over a window made as the program
// makes its own (an application engine loading a Window), offscreen.

#include "core/main_window/frame_incubation_controller.h"

#include <QtCore/QElapsedTimer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlIncubator>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

using namespace sq;

namespace {

// What the objects under incubation cost: each one's completion takes `costMs` of real time.
class Workload : public QObject
{
    Q_OBJECT
public:
    int costMs = 0;
    int made = 0;
    Q_INVOKABLE void complete()
    {
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < costMs) {
        }
        ++made;
    }
};

} // namespace

class TestFrameIncubation : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    Workload m_work;
    std::unique_ptr<QQmlComponent> m_object;
    std::vector<std::unique_ptr<QQmlIncubator>> m_incubators;

    void loadWindow(bool visible)
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->rootContext()->setContextProperty(QStringLiteral("workload"), &m_work);
        m_engine->loadData(QByteArray("import QtQuick\nWindow { width: 200; height: 100; visible: ") + (visible ? "true" : "false")
                           + " }");
        m_window = m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        m_object = std::make_unique<QQmlComponent>(m_engine.get());
        m_object->setData("import QtQuick\nItem { Component.onCompleted: workload.complete() }", QUrl());
    }

    void startIncubating(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_incubators.push_back(std::make_unique<QQmlIncubator>(QQmlIncubator::Asynchronous));
            m_object->create(*m_incubators.back());
        }
    }

    int ready() const
    {
        int n = 0;
        for (const auto& incubator : m_incubators)
            n += incubator->isReady() ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        m_work.costMs = 0;
        m_work.made = 0;
    }

    void cleanup()
    {
        // Made objects are ours; the others are given up before the engine goes.
        for (const auto& incubator : m_incubators) {
            if (incubator->isReady())
                delete incubator->object();
            incubator->clear();
        }
        m_incubators.clear();
        m_object.reset();
        m_engine.reset();
        m_window = nullptr;
    }

    // The window gave the engine a controller of its own at its making; ours replaces it, once,
    // lives as long as the window, and going leaves the engine none rather than one that is gone.
    void installsOnTheEnginesWindow()
    {
        loadWindow(false);
        QVERIFY(m_window);
        QVERIFY(m_engine->incubationController());
        QVERIFY(!FrameIncubationController::of(m_engine.get()));

        FrameIncubationController* controller = FrameIncubationController::installOn(m_engine.get(), m_window);
        QVERIFY(controller);
        QCOMPARE(FrameIncubationController::of(m_engine.get()), controller);
        QCOMPARE(controller->window(), m_window);
        QCOMPARE(controller->parent(), m_window);
        QCOMPARE(FrameIncubationController::installOn(m_engine.get(), m_window), controller);

        startIncubating(2);
        QCOMPARE(controller->incubatingObjectCount(), 2);
        delete controller;
        QCOMPARE(m_engine->incubationController(), nullptr);
    }

    // A slice stops at the first step that ends past its time: never more objects than fit in
    // it and the one that crossed its end, never none.
    void sliceEndsWithTheObjectThatCrossesItsEnd_data()
    {
        QTest::addColumn<int>("extraMs");
        // An object's cost beside the slice's: 2 ms, so a few fit; one more than the slice.
        QTest::newRow("a few objects a slice") << -1;
        QTest::newRow("longer than a slice") << 1;
    }
    void sliceEndsWithTheObjectThatCrossesItsEnd()
    {
        QFETCH(int, extraMs);
        loadWindow(false);
        FrameIncubationController* controller = FrameIncubationController::installOn(m_engine.get(), m_window);
        const int slice = controller->sliceMs();
        QVERIFY(slice >= 1);
        m_work.costMs = extraMs < 0 ? 2 : slice + extraMs;
        const int fit = slice / m_work.costMs;

        startIncubating(8);
        int slices = 0;
        while (ready() < 8 && slices < 20) {
            const int before = m_work.made;
            const int readyBefore = ready();
            controller->incubateSlice();
            ++slices;
            const int made = m_work.made - before;
            // The last completion crossing the end leaves its object's last step to the next.
            QVERIFY2(made >= 1 || ready() > readyBefore, qPrintable(QStringLiteral("slice %1 did nothing").arg(slices)));
            QVERIFY2(made <= fit + 1, qPrintable(QStringLiteral("slice %1 made %2 of %3 ms each in %4 ms")
                                                     .arg(slices).arg(made).arg(m_work.costMs).arg(slice)));
        }
        QCOMPARE(m_work.made, 8);
        QCOMPARE(ready(), 8);
        QCOMPARE(controller->slicesRun(), slices);
    }

    // Incubation goes on by itself: between the frames of a shown window, and on the
    // controller's timer in a window that draws none.
    void objectsAreMadeWithAndWithoutFrames_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("shown window") << true;
        QTest::newRow("hidden window") << false;
    }
    void objectsAreMadeWithAndWithoutFrames()
    {
        QFETCH(bool, visible);
        loadWindow(visible);
        FrameIncubationController* controller = FrameIncubationController::installOn(m_engine.get(), m_window);
        if (visible)
            QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_work.costMs = 1;
        startIncubating(12);
        if (visible)
            m_window->requestUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(ready(), 12, 10000);
        QVERIFY(controller->slicesRun() >= 1);
        QCOMPARE(controller->incubatingObjectCount(), 0);
    }
};

QTEST_MAIN(TestFrameIncubation)
#include "tst_frame_incubation.moc"
