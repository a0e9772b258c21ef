import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// One passage of the tafsir under the ayahs in the tafsir face, with its heading when it
// explains several ayahs.
TafsirBlockText {
    property var passage: ({})
    property Item owner: null
    readonly property real fontScale: owner ? owner.fontScale : 1
    width: parent ? parent.width : 0
    text: passage.text || ""
    heading: passage.heading || ""
    fontFamily: AppTextStyles.bookText(19).font.family
    fontSize: 19 * fontScale
    lineHeight: 2 * (owner ? owner.lineHeightScale : 1)
    textColor: KitRules.opacity(AppColors.textPrimary, 0.82)
    accent: AppColors.accent
    justify: owner && owner.settings ? owner.settings.justifyText : true
}
