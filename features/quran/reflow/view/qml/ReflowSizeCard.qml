import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Reflow

// The reflowed text's size in the reader settings: from ×1.0 (the page as printed) to ×3.0.
// While the thumb is dragged only the shown value moves (its label, its description, the
// follow line); the release stores it. The follow-recitation line shows while the shown value
// turns reflow on.
Rectangle {
    id: card
    property bool isTablet: false
    // The value being dragged; NaN when no drag is under way.
    property real dragged: NaN
    readonly property real shown: isNaN(dragged) ? ReflowPrefs.zoom : dragged
    readonly property bool on: shown >= 1.1
    readonly property alias slider: slider
    readonly property alias followSwitch: follow

    objectName: "reflow-size-card"
    width: parent ? parent.width : 0
    implicitHeight: content.implicitHeight + 28
    radius: 18
    color: KitRules.opacity(AppColors.accent, AppColors.isDark ? 0.13 : 0.09)
    Accessible.role: Accessible.Grouping
    Accessible.name: "حجم الخط"

    Component.onCompleted: ReflowPrefs.ensureLoaded()

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        y: 14
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(42, texts.implicitHeight)
            Rectangle {
                id: disc
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 42
                height: 42
                radius: 21
                color: KitRules.opacity(AppColors.accent, AppColors.isDark ? 0.22 : 0.15)
                FaIcon { anchors.centerIn: parent; glyph: 0xF034; size: 18; color: AppColors.accent }
            }
            Text {
                id: valueLabel
                objectName: "reflow-size-value"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: ReflowPrefs.sizeText(card.shown)
                textFormat: Text.PlainText
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: 16
                font.weight: Font.Black
            }
            Column {
                id: texts
                anchors.left: disc.right
                anchors.leftMargin: 12
                anchors.right: valueLabel.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    width: parent.width
                    text: "حجم الخط"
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
                    objectName: "reflow-size-description"
                    width: parent.width
                    text: !card.on ? "الصفحة كما طُبعت."
                          : card.isTablet ? "الخط نفسه في أسطر أكبر، يتدفق للأسفل. لا تظهر صفحتان متقابلتان في هذا الوضع."
                          : "الخط نفسه في أسطر أكبر، يتدفق للأسفل."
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

        Slider {
            id: slider
            objectName: "reflow-size-slider"
            width: parent.width
            from: 1.0
            to: 3.0
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            live: true
            value: Math.max(1.0, Math.min(3.0, card.shown))
            implicitHeight: 40
            Accessible.name: "حجم الخط"

            onMoved: {
                const v = Math.round(value * 10) / 10
                if (pressed)
                    card.dragged = v
                else {
                    ReflowPrefs.setZoom(v) // a key step stores at once
                    value = Qt.binding(() => Math.max(1.0, Math.min(3.0, card.shown)))
                }
            }
            onPressedChanged: {
                if (pressed || isNaN(card.dragged))
                    return
                const chosen = card.dragged
                card.dragged = NaN
                ReflowPrefs.setZoom(chosen)
                // The drag set the value itself: follow the setting again.
                value = Qt.binding(() => Math.max(1.0, Math.min(3.0, card.shown)))
            }

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4
                radius: 2
                color: KitRules.opacity(AppColors.accent, 0.25)
                Rectangle {
                    x: slider.mirrored ? parent.width - width : 0
                    width: slider.position * parent.width
                    height: parent.height
                    radius: 2
                    color: AppColors.accent
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 22
                implicitHeight: 22
                radius: 11
                color: AppColors.accent
                border.color: AppColors.card
                border.width: 2
            }
        }

        Item {
            objectName: "reflow-follow-line"
            visible: card.on
            width: parent.width
            height: visible ? Math.max(follow.implicitHeight, followText.implicitHeight) : 0
            QirfaAdaptiveSwitch {
                id: follow
                objectName: "reflow-follow-switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                value: ReflowPrefs.follow
                onSwitched: on => ReflowPrefs.setFollow(on)
            }
            Text {
                id: followText
                anchors.left: parent.left
                anchors.right: follow.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "متابعة التلاوة: يبقى سطر الكلمة المقروءة قرب أعلى الشاشة."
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
}
