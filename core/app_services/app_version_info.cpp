/*
 * Reads the app's version and build number from a manifest's text and formats them for display.
 * The first load starts one read on a worker and keeps it in a memo shared by the whole process;
 * later loads are answered from that memo. A manifest that cannot be read or has no version line
 * ends as an empty info, which the formatting methods handle. Replacing the reader drops the memo,
 * so the next load reads again.
 */
#include "core/app_services/app_version_info.h"

#include "core/async/memo.h"
#include "core/async/run_in_worker.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <memory>
#include <mutex>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

struct VersionState
{
    // Guards both the reader and the memo.
    std::mutex mutex;
    std::function<QString()> reader;
    std::unique_ptr<Memo<AppVersionInfo>> memo;
};

VersionState& state()
{
    static VersionState s;
    return s;
}

QString readManifestResource()
{
    QFile file(QString::fromLatin1(AppVersionInfo::kManifestResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString AppVersionInfo::displayArabic() const
{
    // With no version known, the bare label is shown, without number or parentheses.
    if (appVersion.isEmpty())
        return u"الإصدار"_s;
    return u"الإصدار %1 (%2)"_s.arg(appVersion, buildNumber);
}

QString AppVersionInfo::versionText() const
{
    // An empty version gives an empty text, while a missing build number becomes 0: "1.2.0"
    // without one gives "1.2.0+0".
    if (appVersion.isEmpty())
        return {};
    return appVersion + u'+' + (buildNumber.isEmpty() ? u"0"_s : buildNumber);
}

AppVersionInfo AppVersionInfo::parseManifest(QStringView manifest)
{
    // Matches only at the start of a line, so an indented version key is ignored. Only spaces and
    // tabs may follow the colon, so an empty value does not capture the next line.
    static const QRegularExpression line(u"^version:[ \\t]*(\\S+)"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(manifest.toString());
    if (!match.hasMatch())
        return {};
    // "1.2.0+7" splits into "1.2.0" and "7"; without a plus the build is "0".
    const QStringList parts = match.captured(1).split(u'+');
    return {parts[0], parts.size() >= 2 ? parts[1] : u"0"_s};
}

QFuture<AppVersionInfo> AppVersionInfo::load()
{
    VersionState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.memo) {
        // The reader is copied into the task, which then needs neither the lock nor the shared
        // state.
        std::function<QString()> reader = s.reader ? s.reader : readManifestResource;
        s.memo = std::make_unique<Memo<AppVersionInfo>>(
            [reader] {
                return runInWorker(
                    u"app version"_s,
                    [reader] {
                        try {
                            return parseManifest(reader());
                        } catch (...) {
                            // A reader that throws gives the same empty info as an unreadable
                            // manifest.
                            return AppVersionInfo{};
                        }
                    },
                    WorkerPlacement::InlineInTestMode);
            },
            MemoFailure::Keep);
    }
    return s.memo->get();
}

void AppVersionInfo::setManifestReaderForTesting(std::function<QString()> reader)
{
    VersionState& s = state();
    std::lock_guard lock(s.mutex);
    s.reader = std::move(reader);
    s.memo.reset();
}

void AppVersionInfo::resetForTesting()
{
    // An empty function makes the next load fall back to the manifest resource.
    setManifestReaderForTesting({});
}

} // namespace sq
