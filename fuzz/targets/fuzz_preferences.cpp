// The preference file: any bytes read as some values (a bad file is kept aside, never thrown
// at the caller), and the values read write back to a file that reads as the same values.

#include "fuzz/targets/fuzz_support.h"

#include "core/prefs/file_preference_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

bool writeBytes(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    static QTemporaryDir folder;
    SQ_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    QFile::remove(path + QStringLiteral(".bad"));
    SQ_FUZZ_CHECK(writeBytes(path, sq::fuzz::bytesOf(data, size)));
    const LoadedPreferences loaded = FilePreferenceStore::readFile(path);
    SQ_FUZZ_CHECK(writeBytes(path, FilePreferenceStore::encode(loaded.values)));
    const LoadedPreferences again = FilePreferenceStore::readFile(path);
    SQ_FUZZ_CHECK(!again.keptAside);
    SQ_FUZZ_CHECK(again.values == loaded.values);
    return 0;
}
