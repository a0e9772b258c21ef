import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.AppSupport
import Qirfa.Support

// The application's controls for the support chat: the kit's round icon button (19 in 44,
// white on the accent when prominent, else the accent; faded and inert without an action),
// its glass panel, the glass back button (42), the adaptive sheet (0.42 of the screen, at
// least 0.3) and the toast with the circle-info icon. Glyphs from AppSupportGlyphs.
SupportChrome {
    button: Component {
        Item {
            id: appButton
            property int glyph: SupportGlyph.Info
            property string tooltip: ""
            property var pressAction: null
            property bool prominent: false
            readonly property bool active: typeof pressAction === "function"
            width: 44
            height: 44
            opacity: active ? 1 : 0.4
            QirfaAdaptiveIconButton {
                id: kitButton
                objectName: "support-chrome-button"
                anchors.fill: parent
                diameter: 44
                iconSize: 19
                glyph: AppSupportGlyphs.code(appButton.glyph)
                regular: AppSupportGlyphs.regular(appButton.glyph)
                tooltip: appButton.tooltip
                color: appButton.prominent ? "white" : AppColors.accent
                pressAction: appButton.pressAction
                // The kit's wash is opaque: a prominent button's accent takes its place.
                background: Rectangle {
                    radius: width / 2
                    color: appButton.prominent ? AppColors.accent : AppColors.chrome.inkWash(0.07)
                    KitRipple { radius: parent.radius; pressed: kitButton.pressed }
                }
            }
        }
    }
    glass: Component {
        LiquidGlassPanel {}
    }
    backButton: Component {
        GlassBackButton {
            objectName: "support-back"
            size: 42
        }
    }
    sheet: function (context, component) {
        return Kit.showAdaptiveSheet(context, 0.42, { builder: component, minSize: 0.3 })
    }
    closeSheet: function (item) {
        Kit.close(item)
    }
    notice: function (context, text) {
        AppToast.show(context, text, { icon: AppSupportGlyphs.code(SupportGlyph.Info) })
    }
}
