#pragma once

// The application's release notes: the one gate of the run over the packaged catalogue, the
// installed version, the preferences and the guided tour; the sheet presented over a view in
// the application's chrome; the launch noted by the splash screen; the notes shown at a quiet
// moment after the home's first frame; and the archive the settings and the family page open.
// Under test the launch never shows the notes by itself. UI thread.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

class QQuickItem;

namespace sq {

class WhatsNewGate;
class WhatsNewTheme;

class AppWhatsNew
{
public:
    AppWhatsNew() = delete;

    static constexpr double kSheetSize = 0.9;

    // The version name, "+" and the build number ("0.1.0+1"); empty when unknown.
    static QFuture<QString> installedVersion();
    // Whether onboarding is done at this launch; when it is (and not under test) the decision
    // starts ahead of the home.
    static void noteLaunch(bool onboardingDone);
    static std::optional<bool> notedLaunch();
    // The notes once per installed version over `home`, at a quiet moment; under test the
    // launch settles as not shown at once. True when a sheet was shown and has closed.
    static QFuture<bool> showIfNeeded(QQuickItem* home);
    // Every release, newest first, over `view` (also under test).
    static QFuture<void> showArchive(QObject* view);
    // The look of a notice sheet from the chrome, owned by `parent`.
    static WhatsNewTheme* theme(QObject* parent);
    // Opens the release sheet over `view` (no release: the archive), `size` of the screen
    // high; a dismissible one drags down to the lesser of `size` and 0.5. Ends when it has
    // closed, at once when nothing could be shown.
    static QFuture<void> present(QObject* view, const QVariant& release, const QVariantList& previous,
                                 double size, bool dismissible = true);

    static WhatsNewGate& gate();
    // Tests: a fresh gate and launch.
    static void resetForTesting();
};

} // namespace sq
