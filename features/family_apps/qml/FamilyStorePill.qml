import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// A store button: glyph and the store's own name, laid out left to right. Primary: the accent
// fill; secondary: a washed fill with an outline. `open` answers whether the link opened;
// when it did not, the toast says so (while the button is still shown).
Rectangle {
    id: pill

    property var link: ({})
    property bool primary: false
    property var open: null

    objectName: "family-pill-" + (link.store || "")
    implicitWidth: content.implicitWidth + 2 * (primary ? 18 : 11)
    implicitHeight: content.implicitHeight + 2 * (primary ? 9 : 6)
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: primary ? AppColors.accentFill : AppColors.chrome.inkWash(AppColors.isDark ? 0.08 : 0.05)
    border.width: primary ? 0 : 0.6
    border.color: AppColors.border

    FontLoader {
        id: brandFont
        source: FamilyCatalogue.brandFontSource
    }

    Accessible.role: Accessible.Button
    Accessible.name: link.label || ""

    Row {
        id: content
        anchors.centerIn: parent
        LayoutMirroring.enabled: false
        spacing: pill.primary ? 8 : 5
        // The brand glyphs are in the icon font's brands set.
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: pill.primary ? 16 : 12
            height: width
            visible: brandFont.status === FontLoader.Ready
            text: pill.link.glyph ? String.fromCodePoint(pill.link.glyph) : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: brandFont.name
            font.pixelSize: width
            color: pill.primary ? AppColors.onAccentFill : AppColors.textPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.link.label || ""
            textFormat: Text.PlainText
            color: pill.primary ? AppColors.onAccentFill : AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: pill.primary ? 14 : 12
            font.weight: pill.primary ? 800 : 600
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const opened = typeof pill.open === "function" ? pill.open() : false
            if (!opened && pill.visible)
                AppToast.show(pill, "تعذّر فتح الرابط", { icon: 0xF127 })
        }
    }
}
