// The main of every Qt Quick test runner, compiled once for all of them. Each runner links a
// generated file beside it that names the runner (sqQuickTestName) and imports its static
// QML plugins, and defines sqQuickTestSetup (a no-op unless the runner has its own).

#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

void sqQuickTestSetup(QQmlEngine* engine);
extern const char sqQuickTestName[];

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
    return quick_test_main_with_setup(argc, argv, sqQuickTestName, nullptr, &setup);
}

#include "quick_test_main.moc"
