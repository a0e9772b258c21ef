#include "core/prefs/preferences.h"

#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/folders/app_folders.h"
#include "core/prefs/file_preference_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <optional>

namespace sq {

namespace {

struct SharedPreferences
{
    std::unique_ptr<PreferenceStore> store;
    // The first read of the file; every caller of ready() gets a future of its own, as a
    // pending future holds one continuation only.
    std::shared_ptr<SharedResult<PreferenceStore*>> reading;
};

SharedPreferences& shared()
{
    static SharedPreferences s;
    return s;
}

} // namespace

QString Preferences::defaultPath()
{
    return QDir(AppFolders::appSupport()).filePath(QStringLiteral("preferences.json"));
}

PreferenceStore& Preferences::instance()
{
    SharedPreferences& s = shared();
    if (!s.store)
        s.store = std::make_unique<FilePreferenceStore>(defaultPath());
    return *s.store;
}

QFuture<PreferenceStore*> Preferences::ready()
{
    SharedPreferences& s = shared();
    if (s.store)
        return QtFuture::makeReadyFuture<PreferenceStore*>(s.store.get());
    // A read that failed (it should not) is tried again.
    if (s.reading && s.reading->hasFailed())
        s.reading.reset();
    if (!s.reading) {
        const QString path = defaultPath();
        s.reading = SharedResult<PreferenceStore*>::follow(
            runInWorker(QStringLiteral("preferences"), [path] { return FilePreferenceStore::readFile(path); })
                .then(QCoreApplication::instance(), [path](LoadedPreferences loaded) -> PreferenceStore* {
                    SharedPreferences& s = shared();
                    // instance() may have read the file meanwhile; that store stands.
                    if (!s.store)
                        s.store = std::make_unique<FilePreferenceStore>(path, std::move(loaded));
                    return s.store.get();
                }));
    }
    return s.reading->future();
}

void Preferences::installForTesting(std::unique_ptr<PreferenceStore> store)
{
    SharedPreferences& s = shared();
    s.store = std::move(store);
    s.reading.reset();
}

} // namespace sq
