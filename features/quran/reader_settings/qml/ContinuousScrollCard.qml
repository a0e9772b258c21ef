import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.ReaderSettings
import Qirfa.Settings

// The reading mode: on, the pages flow in one continuous vertical scroll; off, the paged
// reader with facing pages. The switch and a tap on the card both write the single-page setting.
Rectangle {
    id: card
    readonly property bool value: SettingsController.readerSinglePage
    function set(on) { SettingsController.setReaderSinglePage(on) }

    objectName: "continuous-scroll-card"
    width: parent ? parent.width : 0
    implicitHeight: Math.max(42, texts.implicitHeight) + 28
    radius: 18
    color: KitRules.opacity(AppColors.accent, AppColors.isDark ? 0.13 : 0.09)
    Accessible.role: Accessible.Button
    Accessible.name: "التمرير المستمر"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: { ReaderSettingsRules.selectionClick(); card.set(!card.value) }
    }
    Rectangle {
        id: disc
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 21
        color: KitRules.opacity(AppColors.accent, AppColors.isDark ? 0.22 : 0.15)
        FaIcon { anchors.centerIn: parent; glyph: 0xF70E; size: 18; color: AppColors.accent }
    }
    QirfaAdaptiveSwitch {
        id: toggle
        objectName: "continuous-switch"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        value: card.value
        onSwitched: on => card.set(on)
    }
    Column {
        id: texts
        anchors.left: disc.right
        anchors.leftMargin: 12
        anchors.right: toggle.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: "التمرير المستمر"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Black
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
        }
        Text {
            width: parent.width
            text: card.value ? "الصفحات تتدفق للأسفل بعرض مريح للقراءة." : "صفحتان متقابلتان، والعجلة تقلب الصفحة."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 19
        }
    }
}
