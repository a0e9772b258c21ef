/*
 * Keeps the card options as one JSON string in the preferences. Two functions read and write a
 * store they are given; the two that return futures wait for Preferences::ready() and then call
 * them. A null store and a failed wait are both absorbed, so callers see none or a finished save.
 */
#include "features/quran/share/card_options_store.h"

#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace sq {

std::optional<MushafCardOptions> loadMushafCardOptionsFrom(const PreferenceStore& store)
{
    const std::optional<QString> text = store.getString(QString::fromLatin1(kCardOptionsKey));
    if (!text)
        return std::nullopt;
    // isFile() is false for a folder as well as for a missing path.
    return readMushafCardOptions(text->toUtf8(), [](const QString& path) { return QFileInfo(path).isFile(); });
}

void saveMushafCardOptionsTo(PreferenceStore& store, const MushafCardOptions& options)
{
    store.setString(QString::fromLatin1(kCardOptionsKey), QString::fromUtf8(options.toJson()));
}

// The store is read and written on the UI thread only.
QFuture<std::optional<MushafCardOptions>> loadMushafCardOptions()
{
    // Naming the application object as context runs the continuation on its thread.
    return Preferences::ready()
        .then(QCoreApplication::instance(),
              [](PreferenceStore* store) { return store ? loadMushafCardOptionsFrom(*store) : std::nullopt; })
        .onFailed(QCoreApplication::instance(), [] { return std::optional<MushafCardOptions>(); });
}

QFuture<void> saveMushafCardOptions(MushafCardOptions options)
{
    // The options are captured by value, since the store may become ready after the caller has
    // returned.
    return Preferences::ready()
        .then(QCoreApplication::instance(),
              [options](PreferenceStore* store) {
                  if (store)
                      saveMushafCardOptionsTo(*store, options);
              })
        .onFailed(QCoreApplication::instance(),
                  [] { debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("card options were not saved")); });
}

} // namespace sq
