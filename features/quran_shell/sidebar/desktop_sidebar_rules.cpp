/*
 * Supplies the sidebar's toggle entry and tap feedback. The toggle's label names what a tap will
 * do, so a collapsed sidebar offers to show the names.
 */
#include "features/quran_shell/sidebar/desktop_sidebar_rules.h"

#include "core/platform/haptics.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QVariantMap DesktopSidebarRules::toggleDestination(bool collapsed)
{
    return collapsed ? QVariantMap{{u"icon"_s, 0xF100}, {u"label"_s, u"إظهار الأسماء"_s}, {u"hint"_s, QString()}}
                     : QVariantMap{{u"icon"_s, 0xF101}, {u"label"_s, u"إخفاء الأسماء"_s}, {u"hint"_s, QString()}};
}

void DesktopSidebarRules::rowTapped()
{
    Haptics::selectionClick();
}

} // namespace sq
