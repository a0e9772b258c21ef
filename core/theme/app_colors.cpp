#include "core/theme/app_colors.h"

#include <QtQml/QJSEngine>

namespace sq {

AppColors::AppColors() = default;

AppColors* AppColors::instance()
{
    // Never destroyed: QML engines and late destructors may still read it at exit.
    static AppColors* const holder = new AppColors;
    return holder;
}

AppColors* AppColors::create(QQmlEngine*, QJSEngine*)
{
    AppColors* holder = instance();
    QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership);
    return holder;
}

void AppColors::setChrome(const MushafChrome& chrome)
{
    if (chrome == m_chrome)
        return;
    m_chrome = chrome;
    emit chromeChanged();
}

} // namespace sq
