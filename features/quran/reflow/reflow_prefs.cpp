/*
 * Holds the reflow zoom and the follow switch in memory, announces a change at once and writes it
 * to the preference store afterwards. load fills in only the values no setter has touched, which
 * the two set flags record. Reading and writing both wait for Preferences::ready and continue in
 * this object's context.
 */
#include "features/quran/reflow/reflow_prefs.h"

#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sq {

ReflowPrefs& ReflowPrefs::instance()
{
    // Never deleted, so the object outlasts static destruction at exit.
    static ReflowPrefs* prefs = new ReflowPrefs;
    return *prefs;
}

QFuture<void> ReflowPrefs::load()
{
    if (m_loadStarted)
        return m_load;
    // Set before anything asynchronous starts, so later calls share the one future, finished or
    // not.
    m_loadStarted = true;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_load = promise->future();
    Preferences::ready()
        .then(this,
              [this, promise](PreferenceStore* store) {
                  if (store) {
                      if (!m_zoomSet) {
                          const double stored = store->getDouble(kZoomKey).value_or(kOff);
                          // NaN is caught first because clamp would let it through, and it would
                          // compare unequal to any zoom. A stored 5.0 becomes 3.0.
                          const double zoom = std::isnan(stored) ? kOff : std::clamp(stored, kOff, kMost);
                          if (zoom != m_zoom) {
                              m_zoom = zoom;
                              emit zoomChanged();
                          }
                      }
                      if (!m_followSet) {
                          const bool follow = store->getBool(kFollowKey).value_or(true);
                          if (follow != m_follow) {
                              m_follow = follow;
                              emit followChanged();
                          }
                      }
                  }
                  promise->finish();
              })
        .onFailed(this, [promise] {
            // A failure finishes the promise too, as does a null store above, so nobody waiting on
            // load hangs; the values in memory stand.
            debugLog(QStringLiteral("reflow prefs: "), QStringLiteral("could not read the settings"));
            promise->finish();
        });
    return m_load;
}

void ReflowPrefs::setZoom(double zoom)
{
    if (std::isnan(zoom))
        return;
    // The threshold is tested before rounding: 1.09 turns off rather than becoming 1.1, while 1.26
    // becomes 1.3 and 7 becomes 3.0.
    const double v = zoom < kOnFrom ? kOff : std::clamp(std::round(zoom * 10) / 10, kOff, kMost);
    // Marked even when the value is equal, so a load still under way cannot replace a deliberate
    // choice of the current value.
    m_zoomSet = true;
    if (v == m_zoom)
        return;
    m_zoom = v;
    emit zoomChanged();
    store(kZoomKey);
}

void ReflowPrefs::setFollow(bool follow)
{
    m_followSet = true;
    if (follow == m_follow)
        return;
    m_follow = follow;
    emit followChanged();
    store(kFollowKey);
}

void ReflowPrefs::store(const QString& key)
{
    // The value is read when the store is at hand, so the last one published is stored.
    Preferences::ready()
        .then(this,
              [this, key](PreferenceStore* store) {
                  if (!store)
                      return;
                  if (key == kZoomKey)
                      store->setDouble(kZoomKey, m_zoom);
                  else
                      store->setBool(kFollowKey, m_follow);
              })
        .onFailed(this, [] { debugLog(QStringLiteral("reflow prefs: "), QStringLiteral("could not store a setting")); });
}

QString ReflowPrefs::sizeText(double zoom) const
{
    return reflowSizeText(zoom);
}

void ReflowPrefs::resetForTesting()
{
    ReflowPrefs& prefs = instance();
    prefs.m_zoomSet = prefs.m_followSet = prefs.m_loadStarted = false;
    prefs.m_load = {};
    // Signals go out only for values that really change, as in the setters.
    if (prefs.m_zoom != kOff) {
        prefs.m_zoom = kOff;
        emit prefs.zoomChanged();
    }
    if (!prefs.m_follow) {
        prefs.m_follow = true;
        emit prefs.followChanged();
    }
}

QString reflowSizeText(double zoom)
{
    return formatNumerals(QStringLiteral("×") + QString::number(zoom, 'f', 1));
}

} // namespace sq
