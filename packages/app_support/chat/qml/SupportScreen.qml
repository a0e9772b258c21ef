import QtQuick
import QtQuick.Controls
import Qirfa.AppSupport

// The support conversation: the thread's messages and the outbox's with their state, from the
// bottom up; the toolbar floating over the list (back, the title, «ما يُرسل مع رسالتك»); the
// offline banner; and at the bottom the composer, or the blocked notice in its place. It knows
// nothing of the application's theme: colours and font come in `style`, controls in `chrome`
// (each hook optional). Right to left throughout. The controller decides; this binds.
Rectangle {
    id: screen

    property QtObject controller: null
    property SupportStyle style: SupportStyle {}
    property SupportChrome chrome: null
    property string title: ""
    // Whether there is a page to go back to: a back control, else an empty slot.
    property bool canGoBack: StackView.index > 0
    // The top safe-area inset (none on the desktop).
    property real topSafeInset: 0

    readonly property alias chat: chatState
    readonly property alias composer: composer
    readonly property alias list: list
    readonly property real toolbarHeight: 56 + topSafeInset
    readonly property real composerHeight: chatState.blocked ? blockedPanel.height + 16 : composer.height
    readonly property real topInset: chatState.topInset
    readonly property alias ownSheet: ownSheet

    // Leaves the screen: the nearest page stack pops.
    signal backRequested()
    function goBack() {
        backRequested()
        const stack = screen.StackView.view
        if (stack && stack.depth > 1)
            stack.pop()
    }
    function showNotice(text) {
        if (chrome && typeof chrome.notice === "function")
            chrome.notice(screen, text)
        else
            snackBar.show(text)
    }
    function openSheet(component) {
        if (chrome && typeof chrome.sheet === "function")
            chrome.sheet(screen, component)
        else
            ownSheet.showContent(component)
    }
    // Closes the sheet the item stands in.
    function closeSheet(item) {
        if (chrome && typeof chrome.closeSheet === "function")
            chrome.closeSheet(item)
        else
            ownSheet.close()
    }

    objectName: "support-screen"
    color: style.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    SupportChatState {
        id: chatState
        controller: screen.controller
        toolbarHeight: screen.toolbarHeight
        onMetadataReady: screen.openSheet(metadataSheet)
    }

    // The composer grows with drafts, rows and lines: the newest message stays in sight above it.
    // (positionViewAtBeginning would put it at the very bottom, under the composer: it leaves
    // the bottom margin out.)
    onComposerHeightChanged: Qt.callLater(() => {
        // (The screen may have gone by the time this runs.)
        if (list && !list.moving && list.count > 0)
            list.contentY = -(list.height - list.bottomMargin)
    })

    Component.onCompleted: {
        const draft = chatState.open()
        if (draft !== "")
            composer.text = draft
    }
    Component.onDestruction: {
        composer.close()
        chatState.close()
    }

    Component {
        id: metadataSheet
        SupportMetadataSheet {
            style: screen.style
            lines: chatState.metadataLines
        }
    }

    ListView {
        id: list
        objectName: "support-list"
        anchors.fill: parent
        visible: !chatState.showIntro
        // Newest first from the bottom: the view opens on the last message and stays there.
        verticalLayoutDirection: ListView.BottomToTop
        model: chatState.items
        topMargin: screen.topInset
        bottomMargin: screen.composerHeight + 6
        spacing: 8
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: composer.field.focus = false
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: SupportBubble {
            chat: chatState
            style: screen.style
            maxWidth: chatState.bubbleMaxWidth(screen.width)
        }
    }

    SupportIntro {
        anchors.fill: parent
        visible: chatState.showIntro
        style: screen.style
        topMargin: screen.topInset
        bottomMargin: screen.composerHeight
    }

    // The toolbar, fading from the ground into the list under it.
    Item {
        id: toolbar
        objectName: "support-toolbar"
        width: parent.width
        height: screen.toolbarHeight
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: screen.style.background }
                GradientStop { position: 0.62; color: Qt.rgba(screen.style.background.r, screen.style.background.g, screen.style.background.b, 0.86) }
                GradientStop { position: 1; color: Qt.rgba(screen.style.background.r, screen.style.background.g, screen.style.background.b, 0) }
            }
        }
        Item {
            id: backSlot
            anchors.left: parent.left
            anchors.leftMargin: 8
            y: screen.topSafeInset + (56 - height) / 2
            width: 44
            height: 44
            Loader {
                anchors.centerIn: parent
                active: screen.canGoBack
                sourceComponent: screen.chrome && screen.chrome.backButton ? screen.chrome.backButton : ownBack
            }
        }
        Text {
            objectName: "support-title"
            anchors.left: backSlot.right
            anchors.right: infoButton.left
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            y: screen.topSafeInset
            height: 56
            text: screen.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            color: screen.style.text
            font.family: screen.style.fontFamily
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SupportButton {
            id: infoButton
            objectName: "support-info"
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: screen.topSafeInset + (56 - height) / 2
            chrome: screen.chrome
            style: screen.style
            glyph: SupportGlyph.Info
            tooltip: "ما يُرسل مع رسالتك"
            action: function () { chatState.loadMetadata() }
        }
    }

    Component {
        id: ownBack
        ToolButton {
            objectName: "support-back"
            width: 44
            height: 44
            Accessible.name: "رجوع"
            onClicked: screen.goBack()
            contentItem: Item {
                SupportIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    // The arrow points to the start side, the way back.
                    name: "send"
                    rotation: 90
                    color: screen.style.accent
                }
            }
        }
    }

    Item {
        id: banner
        objectName: "support-offline-banner"
        visible: chatState.showOfflineBanner
        anchors.horizontalCenter: parent.horizontalCenter
        y: screen.toolbarHeight + 2
        width: Math.min(parent.width - 24, bannerText.implicitWidth + 32)
        height: 36
        SupportGlass {
            anchors.fill: parent
            chrome: screen.chrome
            style: screen.style
            radius: 18
        }
        Text {
            id: bannerText
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: "لا اتصال الآن. ستُرسل رسائلك وحدها حين يعود الاتصال."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: screen.style.text
            font.family: screen.style.fontFamily
            font.pixelSize: 13
        }
    }

    SupportComposer {
        id: composer
        visible: !chatState.blocked
        anchors.bottom: parent.bottom
        width: parent.width
        chat: chatState
        style: screen.style
        chrome: screen.chrome
        openSheet: screen.openSheet
        closeSheet: screen.closeSheet
        showNotice: screen.showNotice
    }

    Item {
        id: blockedPanel
        objectName: "support-blocked"
        visible: chatState.blocked
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: parent.width - 24
        height: blockedText.implicitHeight + 28
        SupportGlass {
            anchors.fill: parent
            chrome: screen.chrome
            style: screen.style
            radius: 20
        }
        Text {
            id: blockedText
            anchors.centerIn: parent
            width: parent.width - 32
            text: "لا يمكن إرسال رسائل جديدة من هذا الجهاز."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: screen.style.text
            font.family: screen.style.fontFamily
            font.pixelSize: 14
        }
    }

    SupportOwnSheet {
        id: ownSheet
        style: screen.style
    }

    SupportSnackBar {
        id: snackBar
        style: screen.style
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.composerHeight + 12
    }
}
