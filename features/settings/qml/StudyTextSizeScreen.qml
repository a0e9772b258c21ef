import QtQuick
import Qirfa.Theme
import Qirfa.SettingsScreens

// The one text size of every study reader, with a live sample.
ScreenFrame {
    id: screen

    readonly property alias model: screenState

    objectName: "study-text-size-screen"
    title: "حجم نص الدراسة"

    StudyTextSizeScreenState { id: screenState }

    // The sample card grows and shrinks from its top over 180 ms.
    Rectangle {
        id: sample
        objectName: "study-sample"
        width: parent.width
        height: sampleColumn.implicitHeight + 30
        clip: true
        radius: 32
        color: AppColors.surface
        border.width: 1
        border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.22)
        Behavior on height { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Column {
            id: sampleColumn
            x: 16
            y: 14
            width: parent.width - 32
            spacing: 8
            Text {
                width: parent.width
                text: "التفسير"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: 800
            }
            Text {
                readonly property var style: AppTextStyles.bookText(16.5 * screenState.scale, 1.85)
                width: parent.width
                text: "هكذا يبدو نصّ التفسير وسائر بطاقات الدراسة بالحجم الذي تختاره."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textPrimary
                font: style.font
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(16.5 * screenState.scale * style.lineHeight)
            }
        }
    }
    Item { width: 1; height: 24 }
    Item {
        width: parent.width
        height: Math.max(36, slider.implicitHeight)
        StepButton {
            id: shrink
            objectName: "study-shrink"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF068
            label: "تصغير"
            active: screenState.canShrink
            onActivated: screenState.shrink()
        }
        SteppedSliderView {
            id: slider
            objectName: "study-slider"
            anchors.left: shrink.right
            anchors.right: grow.left
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            model: screenState.slider
        }
        StepButton {
            id: grow
            objectName: "study-grow"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0x2B
            label: "تكبير"
            active: screenState.canGrow
            onActivated: screenState.grow()
        }
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "study-percent"
        width: parent.width
        text: screenState.percentText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 16
        font.weight: 700
    }
    Item { width: 1; height: 16 }
    Text {
        width: parent.width
        text: "يُكتب بهذا الحجم التفسير والإعراب ومعاني الكلمات وسائر أدوات الدراسة، في درج الآية وفي صفحات أدوات الدراسة وفي قارئ التفسير والموسوعة. أزرار التكبير والتصغير هناك تغيّر هذا الحجم نفسه."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        lineHeightMode: Text.FixedHeight
        lineHeight: 20
    }
    // "الحجم الأصلي" while the size is not 1.0, an empty box of 16 otherwise; they cross-fade.
    Item {
        width: parent.width
        height: screenState.isOriginal ? 16 : 16 + resetLabel.implicitHeight + 12
        Text {
            id: resetLabel
            objectName: "study-reset"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16 + 6
            opacity: screenState.isOriginal ? 0 : 1
            visible: opacity > 0
            enabled: !screenState.isOriginal
            text: "الحجم الأصلي"
            textFormat: Text.PlainText
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
            font.letterSpacing: 0.2
            Behavior on opacity { NumberAnimation { duration: 200 } }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                enabled: parent.enabled
                onClicked: screenState.reset()
            }
        }
    }
}
