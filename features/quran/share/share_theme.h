#pragma once

// The colours and text styles of the share menus, the card studio and the export progress
// overlay. The reader builds one afresh for every menu, studio and overlay from the chrome in
// force (readerShareTheme), so each follows the palette it opens under.

#include "core/theme/app_text_styles.h"

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class MushafChrome;

class ShareStudioTheme
{
    Q_GADGET
    QML_VALUE_TYPE(shareStudioTheme)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT)
    Q_PROPERTY(QColor mutedText MEMBER mutedText CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(sq::AppTextStyle titleStyle READ titleStyle CONSTANT)
    Q_PROPERTY(sq::AppTextStyle bodyStyle READ bodyStyle CONSTANT)
    Q_PROPERTY(sq::AppTextStyle labelStyle READ labelStyle CONSTANT)

public:
    QColor background;    // the progress overlay's panel
    QColor surface;       // the glass card's base, unselected chips, the secondary button
    QColor border;        // dividers (at 55 %), the export bar's line, swatch frames
    QColor text;          // row titles, the studio's title, chip labels, the progress message
    QColor secondaryText; // the menu's title, subtitles, section headings, slider labels
    QColor mutedText;     // the menu's note, everything disabled
    QColor accent;        // icons and their tiles, selections, the primary button, rings
    QColor onAccent;      // labels on the accent

    // The interface font: 17 / 600 / 1.5, 14 / 400 / 1.6 and 12 / 500 / 1.4. The title's
    // stylistic set cannot be chosen through Qt 6.4's fonts and is left out.
    static AppTextStyle titleStyle();
    static AppTextStyle bodyStyle();
    static AppTextStyle labelStyle();

    static ShareStudioTheme fromChrome(const MushafChrome& chrome);
    friend bool operator==(const ShareStudioTheme&, const ShareStudioTheme&) = default;
};

// From the current chrome: background ← surface, surface ← card, border, text, secondary and
// muted text, accent ← accent fill, on-accent ← on accent fill.
ShareStudioTheme readerShareTheme();

} // namespace sq

Q_DECLARE_METATYPE(sq::ShareStudioTheme)
