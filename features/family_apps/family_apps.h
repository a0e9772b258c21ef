#pragma once

// Which store links a product page offers and how one is opened. A link is handed only to the
// system's URL handler, never downloaded or run here: the `windows` link is a web page the
// browser opens. Only https addresses and the store schemes the catalogue itself lists are
// opened; anything else (file:, javascript:, ...) counts as not opened.

#include "features/family_apps/family_catalogue.h"

#include <functional>
#include <optional>

namespace sq {

class FamilyApps
{
public:
    FamilyApps() = delete;

    // The platform's own store: this is a Windows program, so `windows` (also on the portable
    // build that runs elsewhere).
    static std::optional<FamilyStore> platformStore();

    // The own store's links first, then the others, each in catalogue order; without an own
    // store the catalogue's order. Empty for this system and for beta rows.
    static QList<FamilyStoreLink> linksFor(const FamilyAppInfo& app, std::optional<FamilyStore> platform);
    // The first of those on the own store; none for this system and beta rows.
    static std::optional<FamilyStoreLink> primaryFor(const FamilyAppInfo& app, std::optional<FamilyStore> platform);

    // On the own store every URL in order, else the web URL alone; true once one opened.
    static bool open(const FamilyStoreLink& link, std::optional<FamilyStore> platform);
    // One URL through the system's handler (when the rule above allows it); false on any
    // failure.
    static bool openUrl(const QString& url);

    // https anywhere, or a store scheme that a catalogue link uses (and that is not a local,
    // script or plain web scheme).
    static bool isOpenable(const QUrl& url);

    // Tests and the test screens: who answers in place of the system's handler.
    using UrlHandler = std::function<bool(const QUrl&)>;
    static void setUrlHandlerForTesting(UrlHandler handler);
};

} // namespace sq
