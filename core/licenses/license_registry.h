#pragma once

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace sq {

// One licence shown on the about screen: the packages it covers and its text.
struct LicenseEntry
{
    QStringList packages;
    QString text;
    bool operator==(const LicenseEntry&) const = default;
};

// The licences of what the application ships. A source yields its entries each time the
// registry is enumerated, so texts are read only when shown. UI thread.
class LicenseRegistry
{
public:
    using Source = std::function<QFuture<QList<LicenseEntry>>()>;

    LicenseRegistry() = delete;

    static void addSource(Source source);
    // Every source's entries, in the order the sources were added; a failing source gives none.
    static QFuture<QList<LicenseEntry>> entries();
    static int sourceCount();
    static void resetForTesting();
};

// The name the Islamic icon set's entry covers; the about screen credits the set by it.
inline constexpr auto kIslamiconsPackage = "Islamicons";
inline constexpr auto kIslamiconsLicenseName = "MIT";

// Adds the Islamic icon set's licence: "assets/icons/islamicons/LICENSE", read when the
// licences are enumerated. Start-up calls it once.
void registerIslamiconsLicense();

} // namespace sq
