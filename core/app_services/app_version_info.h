#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <functional>

namespace sq {

// The application's version as the packaged build manifest states it: the first line
// "version: <version>+<build>" (the build number "0" when absent). The manifest is generated
// by the build from the project's version (":/qirfa/build_manifest.yaml").
struct AppVersionInfo
{
    static constexpr auto kManifestResource = ":/qirfa/build_manifest.yaml";

    QString appVersion;
    QString buildNumber;

    bool isEmpty() const { return appVersion.isEmpty() && buildNumber.isEmpty(); }
    // "الإصدار 2.0.0 (78)"; just "الإصدار" without a version.
    QString displayArabic() const;
    // "0.1.0+1": the version, "+" and the build number; "" without a version. The crash
    // reports and the notices compare installed versions in this form.
    QString versionText() const;

    // The manifest read once: every call returns the same pending or finished read. Never
    // fails; an unreadable manifest gives the empty record.
    static QFuture<AppVersionInfo> load();

    // The record of a manifest's text (empty without a version line).
    static AppVersionInfo parseManifest(QStringView manifest);

    // For tests: another manifest reader, and a fresh start.
    static void setManifestReaderForTesting(std::function<QString()> reader);
    static void resetForTesting();

    bool operator==(const AppVersionInfo&) const = default;
};

} // namespace sq
