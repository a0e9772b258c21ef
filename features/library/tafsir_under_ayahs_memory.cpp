/*
 * Loads and saves the last place as a short text in the preference store. Both operations go
 * through the same lookup, continue on the application object's thread, and treat a missing store
 * or a failure as nothing to do. Callers therefore need no error handling of their own.
 */
#include "features/library/tafsir_under_ayahs_memory.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace sq {

namespace {

// A lookup that throws at once is turned into a future holding null, so load and save handle it
// like any absent store.
QFuture<PreferenceStore*> lookUp(const TafsirUnderAyahsMemory::StoreLookup& store)
{
    try {
        return store ? store() : Preferences::ready();
    } catch (...) {
        return QtFuture::makeReadyFuture<PreferenceStore*>(nullptr);
    }
}

QString key()
{
    return QString::fromLatin1(TafsirUnderAyahsMemory::kKey);
}

} // namespace

// Checks the shape, not whether the ayah exists. "2:" fails because its second part is no number,
// "2:255:1" because it has three parts, and a number too large for an int fails as well.
std::optional<TafsirUnderPlace> TafsirUnderAyahsMemory::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool surahOk = false;
    bool ayahOk = false;
    const int surah = parts[0].toInt(&surahOk, 10);
    const int ayah = parts[1].toInt(&ayahOk, 10);
    if (!surahOk || !ayahOk)
        return std::nullopt;
    return TafsirUnderPlace{surah, ayah};
}

QString TafsirUnderAyahsMemory::format(const TafsirUnderPlace& place)
{
    return QString::number(place.surah) + QLatin1Char(':') + QString::number(place.ayah);
}

QFuture<std::optional<TafsirUnderPlace>> TafsirUnderAyahsMemory::load(const StoreLookup& store)
{
    return lookUp(store)
        .then(QCoreApplication::instance(),
              [](PreferenceStore* found) -> std::optional<TafsirUnderPlace> {
                  if (!found)
                      return std::nullopt;
                  return parse(found->getString(key()).value_or(QString()));
              })
        .onFailed([] { return std::optional<TafsirUnderPlace>(); });
}

void TafsirUnderAyahsMemory::save(const TafsirUnderPlace& place, const StoreLookup& store)
{
    lookUp(store)
        .then(QCoreApplication::instance(),
              [text = format(place)](PreferenceStore* found) {
                  // The text was formatted when save was called, so the caller's place may change
                  // or be destroyed before the store arrives; the screen state saves from its
                  // destructor.
                  if (found)
                      found->setString(key(), text);
              })
        .onFailed([] {});
}

} // namespace sq
