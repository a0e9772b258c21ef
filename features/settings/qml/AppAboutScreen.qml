import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.SettingsScreens

// The application's identity and version, the way to write to us, the sources of the
// content, the rights of the printed edition and the privacy sentence. Arabic and right to
// left in every interface language; reads only.
ScreenFrame {
    id: screen

    readonly property alias model: screenState

    objectName: "about-screen"
    title: "حول التطبيق"

    AppAboutState { id: screenState }

    component Gap: Item { width: 1; height: 16 }

    Rectangle {
        width: parent.width
        height: header.implicitHeight + 48
        radius: 20
        color: AppColors.card
        Column {
            id: header
            x: 24
            y: 24
            width: parent.width - 48
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 56
                Image {
                    id: icon
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: screenState.iconSource
                    sourceSize: Qt.size(112, 112)
                    fillMode: Image.PreserveAspectCrop
                    smooth: true
                }
                // Without the icon asset: the splash screen's mark.
                Rectangle {
                    objectName: "about-mark"
                    anchors.fill: parent
                    visible: icon.status !== Image.Ready
                    radius: 16
                    color: AppColors.accentFill
                    IslamiconView {
                        anchors.centerIn: parent
                        width: 34
                        height: 34
                        size: 34
                        icon: "rubElHizb"
                        color: AppColors.onAccentFill
                    }
                }
            }
            Item { width: 1; height: 12 }
            Text {
                width: parent.width
                text: "مصحف الصدفية"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 17
                font.bold: true
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: "برواية قالون عن نافع"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "about-version"
                width: parent.width
                text: screenState.versionLine
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
            Item { width: 1; height: 16 }
            Text {
                width: parent.width
                text: "رفيق شخصي للقراءة والحفظ والدراسة، بلا حسابات ولا تتبّع. المحتوى الأساسي يعمل دون اتصال بالإنترنت."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
        }
    }
    Gap {}
    AboutSection {
        label: "تواصل"
        Item {
            objectName: "about-contact"
            width: parent.width
            height: 44
            MouseArea {
                id: contactPress
                anchors.fill: parent
                onClicked: AppSupportActions.openSupport(screen)
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 12
                color: AppColors.textPrimary
                opacity: contactPress.pressed ? 0.08 : 0
            }
            Rectangle {
                id: contactTile
                anchors.left: parent.left
                width: 44
                height: 44
                radius: 10
                color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
                FaIcon { anchors.centerIn: parent; glyph: 0xF086; size: 18; color: AppColors.accent }
            }
            Column {
                anchors.left: contactTile.right
                anchors.leftMargin: 16
                anchors.right: chevron.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: "تواصل معنا"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: 600
                }
                Text {
                    width: parent.width
                    text: "رسالة أو استفسار، ويأتيك الرد في التطبيق"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                }
            }
            FaIcon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                glyph: Fa.chevronLeft
                size: 18
                color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.4)
            }
        }
    }
    Gap {}
    AboutSection {
        label: "المصادر"
        Column {
            width: parent.width
            spacing: 10
            Repeater {
                model: screenState.sources
                Item {
                    required property string modelData
                    width: parent.width
                    height: line.implicitHeight
                    FaIcon {
                        id: dot
                        anchors.left: parent.left
                        y: 5
                        glyph: 0xF111
                        regular: true
                        size: 5
                        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.7)
                    }
                    Text {
                        id: line
                        anchors.left: dot.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        text: parent.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.88)
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 20
                    }
                }
            }
        }
    }
    Gap {}
    AboutSection {
        label: "حقوق المصاحف"
        Repeater {
            model: screenState.rights
            Item {
                required property var modelData
                readonly property bool hasLogo: modelData.logo.toString().length > 0
                width: parent.width
                height: Math.max(rightsText.implicitHeight, hasLogo ? 40 : 0)
                Image {
                    id: logo
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: parent.hasLogo
                    width: parent.hasLogo ? parent.modelData.logoWidth : 0
                    height: 40
                    fillMode: Image.PreserveAspectFit
                    source: parent.modelData.logo
                }
                Column {
                    id: rightsText
                    anchors.left: logo.visible ? logo.right : parent.left
                    anchors.leftMargin: logo.visible ? 12 : 0
                    anchors.right: parent.right
                    spacing: 3
                    Text {
                        width: parent.width
                        text: modelData.edition
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        font.bold: true
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 18
                    }
                    Text {
                        width: parent.width
                        text: modelData.rights
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.88)
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 20
                    }
                }
            }
        }
    }
    Gap {}
    AboutSection {
        label: "الخصوصية"
        Text {
            width: parent.width
            text: screenState.privacyText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 20
        }
    }
}
