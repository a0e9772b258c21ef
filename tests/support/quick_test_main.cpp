// The main of every Qt Quick test runner. The runner's static QML plugins are imported by a
// generated file linked beside this one.

#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

void sqQuickTestSetup(QQmlEngine* engine);

#if defined(SQ_QUICK_TEST_NO_SETUP)
void sqQuickTestSetup(QQmlEngine*) {}
#endif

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
    SqQuickTestSetup setup;
    return quick_test_main_with_setup(argc, argv, SQ_QUICK_TEST_NAME, nullptr, &setup);
}

#include "quick_test_main.moc"
