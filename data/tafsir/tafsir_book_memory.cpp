/*
 * Loads and saves one book id under a single preference key. Both calls first obtain the store
 * through `lookUp`, then touch it in a continuation bound to the application object, which must
 * therefore exist by then. A lookup that throws, fails or yields null ends as no value on load and
 * as no write on save.
 */
#include "data/tafsir/tafsir_book_memory.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>

namespace sq {

namespace {

QFuture<PreferenceStore*> lookUp(const TafsirBookMemory::StoreLookup& store)
{
    // Catches a lookup that throws before it returns a future; a future that fails later is
    // handled by the callers' `onFailed`.
    try {
        return store ? store() : Preferences::ready();
    } catch (...) {
        return QtFuture::makeReadyFuture<PreferenceStore*>(nullptr);
    }
}

QString key()
{
    return QString::fromLatin1(TafsirBookMemory::kKey);
}

} // namespace

QFuture<std::optional<QString>> TafsirBookMemory::load(const StoreLookup& store)
{
    return lookUp(store)
        .then(QCoreApplication::instance(),
              [](PreferenceStore* found) -> std::optional<QString> {
                  if (!found)
                      return std::nullopt;
                  return found->getString(key());
              })
        .onFailed([] { return std::optional<QString>(); });
}

void TafsirBookMemory::save(const QString& id, const StoreLookup& store)
{
    lookUp(store)
        .then(QCoreApplication::instance(),
              [id](PreferenceStore* found) {
                  if (found)
                      found->setString(key(), id);
              })
        .onFailed([] {});
}

} // namespace sq
