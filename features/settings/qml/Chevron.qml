import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The trailing chevron of a row that opens something: pointing left in either direction.
FaIcon {
    glyph: Fa.chevronLeft
    size: 12
    color: AppColors.textMuted
}
