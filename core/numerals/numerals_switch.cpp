#include "core/numerals/numerals_switch.h"

#include "core/numerals/arabic_noun.h"
#include "core/numerals/numerals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtQml/QJSEngine>

namespace sq {

NumeralsSwitch* NumeralsSwitch::instance()
{
    static NumeralsSwitch* const s_instance = [] {
        auto* object = new NumeralsSwitch;
        // Its signal drives view bindings, so it belongs to the UI thread whoever asks first.
        if (QCoreApplication* app = QCoreApplication::instance(); app && object->thread() != app->thread())
            object->moveToThread(app->thread());
        return object;
    }();
    return s_instance;
}

NumeralsSwitch* NumeralsSwitch::create(QQmlEngine*, QJSEngine*)
{
    NumeralsSwitch* object = instance();
    // Shared by every engine of the process: no engine may delete it.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

bool NumeralsSwitch::useEastern() const
{
    return numeralsUseEastern();
}

QString NumeralsSwitch::format(const QString& text, bool eastern) const
{
    return formatNumerals(text, eastern);
}

QString NumeralsSwitch::count(const QString& noun, int n, bool eastern) const
{
    const ArabicNoun* found = ArabicNoun::byName(noun);
    return found ? found->count(n, eastern) : QString();
}

QString NumeralsSwitch::toWestern(const QString& text) const
{
    return toWesternNumerals(text);
}

} // namespace sq
