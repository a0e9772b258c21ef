import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// A product page, always right to left: the pinned bar (back, and share when the product has
// a share address and is not in testing), the header, the screenshot strip, about, what's
// new and the information card. A link that does not open says so in a toast.
Rectangle {
    id: root

    property string appId
    readonly property alias page: pageState
    readonly property alias flickable: flick
    readonly property real sideInset: FamilyGeometry.sideInset(width)
    property var viewer: null

    objectName: "family-app-screen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    FamilyAppPageState {
        id: pageState
        appId: root.appId
    }

    function openLink(url) {
        if (!pageState.openUrl(url) && root.visible)
            AppToast.show(root, "تعذّر فتح الرابط", { icon: 0xF127 })
    }
    function openViewer(index) {
        if (root.viewer)
            return
        root.viewer = viewerComponent.createObject(root, { urls: pageState.shotUrls, iconSource: pageState.iconSource, startIndex: index })
        root.viewer.open()
    }

    Component {
        id: viewerComponent
        FamilyShotViewer {
            onClosed: { root.viewer = null; destroy() }
        }
    }

    component Heading: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
        font.weight: 700
        lineHeightMode: Text.FixedHeight
        lineHeight: 22.1
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false
        fadeBottom: true
        extent: 22

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(body.y + body.height + 32, height + 1)
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                y: appBar.height - 20 + 8
                width: flick.width
                spacing: 0

                FamilyAppHeader {
                    x: root.sideInset
                    width: body.width - 2 * root.sideInset
                    page: pageState
                }

                Item { width: 1; height: 24 }
                FamilyShots {
                    width: body.width
                    urls: pageState.shotUrls
                    iconSource: pageState.iconSource
                    sideInset: root.sideInset
                    shotWidth: FamilyGeometry.shotWidth(root.width)
                    shotHeight: FamilyGeometry.shotHeight(root.width)
                    onOpened: index => root.openViewer(index)
                }
                Item { width: 1; height: 24 }

                Column {
                    objectName: "family-about"
                    x: root.sideInset
                    width: body.width - 2 * root.sideInset
                    Heading { text: "عن التطبيق" }
                    Item { width: 1; height: 8 }
                    Text {
                        width: parent.width
                        text: pageState.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 23.8
                    }
                    Item { width: 1; height: 14; visible: pageState.features.length > 0 }
                    Repeater {
                        model: pageState.features
                        FamilyBullet { required property var modelData; text: modelData }
                    }
                }

                Column {
                    objectName: "family-whats-new"
                    visible: pageState.showWhatsNew
                    x: root.sideInset
                    width: body.width - 2 * root.sideInset
                    Item { width: 1; height: 28 }
                    Row {
                        width: parent.width
                        spacing: 8
                        Heading { id: whatsNewHeading; width: implicitWidth; text: "ما الجديد" }
                        Text {
                            objectName: "family-version"
                            visible: !pageState.isThisSystem && text.length > 0
                            anchors.baseline: whatsNewHeading.baseline
                            text: pageState.versionText
                            textFormat: Text.PlainText
                            color: AppColors.textMuted
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 13
                            font.weight: 500
                        }
                    }
                    Item { width: 1; height: 8 }
                    FamilyCard {
                        visible: pageState.isThisSystem
                        FamilyInfoRow {
                            objectName: "family-archive"
                            label: "ما جاء في هذا الإصدار وما قبله"
                            action: () => FamilyAppActions.showWhatsNewArchive(root)
                        }
                    }
                    Repeater {
                        model: pageState.isThisSystem ? [] : pageState.whatsNew
                        FamilyBullet { required property var modelData; text: modelData }
                    }
                }

                Item { width: 1; height: 28 }
                Column {
                    objectName: "family-info"
                    x: root.sideInset
                    width: body.width - 2 * root.sideInset
                    Heading { text: "معلومات" }
                    Item { width: 1; height: 8 }
                    FamilyCard {
                        FamilyInfoRow { label: "الفئة"; value: "مراجع" }
                        FamilyInfoRow { label: "اللغة"; value: "العربية" }
                        FamilyInfoRow { label: "المنصّات"; value: pageState.platforms }
                        FamilyInfoRow {
                            objectName: "family-website"
                            label: "موقع التطبيق"
                            present: pageState.showWebsite
                            action: () => root.openLink(pageState.website)
                        }
                        FamilyInfoRow {
                            objectName: "family-privacy"
                            label: "سياسة الخصوصية"
                            action: () => root.openLink(pageState.privacyUrl)
                        }
                        FamilyInfoRow {
                            objectName: "family-contact"
                            label: "تواصل معنا"
                            action: () => FamilyAppActions.openSupport(root)
                        }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        anchors.top: parent.top
        title: ""
        QirfaAdaptiveIconButton {
            id: shareButton
            objectName: "family-share"
            visible: pageState.showShare
            glyph: 0xE09A
            tooltip: "مشاركة"
            iconSize: 15
            diameter: 36
            pressAction: function () { FamilyAppActions.share(shareButton, root.appId) }
        }
    }
}
