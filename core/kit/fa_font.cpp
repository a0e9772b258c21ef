/*
 * Makes the two icon font families known to Qt and publishes their names through the shared
 * FaFont. A family already installed at start-up is taken as it is; otherwise the font's bytes are
 * read through AssetBundle and handed to registerFont. Either way, a family that is found is
 * stored and announced with loadedChanged, while a failure is only logged and leaves that name
 * empty.
 */
#include "core/kit/fa_font.h"

#include "core/assets/asset_bundle.h"
#include "core/platform/debug_log.h"
#include "core/theme/app_text_styles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QFontDatabase>
#include <QtQml/QQmlEngine>

namespace sq {

FaFont* FaFont::instance()
{
    // QPointer turns null when the application deletes its child, so a later call makes a new
    // object instead of returning a dangling pointer.
    static QPointer<FaFont> shared;
    if (!shared)
        shared = new FaFont();
    // A first call made before the application object exists leaves the font without a parent; a
    // later call adopts it.
    if (!shared->parent() && QCoreApplication::instance())
        shared->setParent(QCoreApplication::instance());
    return shared;
}

FaFont* FaFont::create(QQmlEngine*, QJSEngine*)
{
    FaFont* font = instance();
    // The object is shared with C++ callers, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(font, QQmlEngine::CppOwnership);
    font->load();
    return font;
}

void FaFont::load()
{
    if (m_started)
        return;
    // Set before any result is in, so repeated calls never start a second read, not even after a
    // failed one.
    m_started = true;
    QPointer<FaFont> self(this);
    for (const bool solid : {true, false}) {
        const QString key = QLatin1String(solid ? kSolidKey : kRegularKey);
        // Start-up installs the asset folder's fonts before the first window; registering the
        // same file again here, once windows render, would only invalidate every text layout.
        const QStringList installed = AppFonts::installedFamilies(QFileInfo(key).fileName());
        if (!installed.isEmpty()) {
            (solid ? m_solid : m_regular) = installed.first();
            emit loadedChanged();
            continue;
        }
        AssetBundle::load(key, WorkerPlacement::InlineInTestMode)
            .then(this, [self, solid](const QByteArray& bytes) {
                if (self)
                    self->registerFont(bytes, solid);
            })
            .onFailed(this, [key](const std::exception& e) {
                debugLog(QStringLiteral("fa icons: "), QStringLiteral("%1 not loaded: %2").arg(key, QString::fromUtf8(e.what())));
            });
    }
}

// Qt reports unusable data with a negative id; the family name is then left as it was and no
// signal is sent.
void FaFont::registerFont(const QByteArray& bytes, bool solid)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (families.isEmpty()) {
        debugLog(QStringLiteral("fa icons: "), QStringLiteral("the font data is not a font"));
        return;
    }
    (solid ? m_solid : m_regular) = families.first();
    emit loadedChanged();
}

} // namespace sq
