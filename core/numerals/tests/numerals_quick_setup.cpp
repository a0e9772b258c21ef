// Gives the QML test a way to flip the eastern-numerals switch, as the settings do.
#include "core/numerals/numerals.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class NumeralsTestControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void setEastern(bool eastern) { sq::setNumeralsUseEastern(eastern); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("numeralsControl"), new NumeralsTestControl(engine));
}

#include "numerals_quick_setup.moc"
