import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// The user's reading plans: the active ones as cards, the finished ones in a section that
// folds; the plus button and "+ أضف" open the new-plan form. It writes nothing: it reads the
// store again when its revision rises and when a screen pushed from here closes.
Rectangle {
    id: screen
    // The reader's jump to a page, handed unchanged to the plan screens opened from here.
    property var jumpToPage: null
    property var backAction: null
    readonly property alias plans: plansState
    readonly property color green: AppColors.chrome.tint(KhatmaStyle.green)
    // The page pushed from here, while it is shown.
    property Item pushedPage: null

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    KhatmaScreenState { id: plansState }

    Component {
        id: createComponent
        CreateKhatmaScreen {}
    }

    // Pushes a page on the stack this screen stands on (over this screen when it has none)
    // and reads the lists again when it closes.
    function pushPage(component, properties) {
        const stack = KitWindow.nearestStack(screen)
        let page = null
        if (stack) {
            page = stack.push(component, properties)
            page.closeAction = () => stack.pop()
        } else {
            page = component.createObject(screen, properties)
            page.anchors.fill = screen
            page.closeAction = () => page.destroy()
        }
        page.closed.connect(() => { screen.pushedPage = null; plansState.reload() })
        pushedPage = page
        return page
    }

    function openCreate() {
        return pushPage(createComponent, {
            nextNumber: plansState.nextNumber,
            createdAction: (plan) => plansState.reload()
        })
    }

    Component {
        id: detailComponent
        KhatmaDetailScreen {}
    }

    function openDetail(id) {
        return pushPage(detailComponent, { planId: id, jumpToPage: screen.jumpToPage })
    }

    Item {
        id: header
        anchors.top: parent.top
        width: parent.width
        height: 60
        GlassBackButton {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            size: 38
            backAction: screen.backAction
        }
        Text {
            anchors.centerIn: parent
            text: "الختمة"
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            color: AppColors.textPrimary
        }
        SolidChromeIconButton {
            objectName: "plusButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            size: 38
            iconSize: 16
            glyph: 0x2B
            pressAction: () => screen.openCreate()
            Accessible.name: "أضف ختمة"
        }
    }

    SafeAreaEdgeFades {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Item {
            id: body
            width: parent.width
            height: parent.height

            KhatmaSpinner {
                objectName: "loadingSpinner"
                anchors.centerIn: parent
                visible: plansState.loading
                progressColor: screen.green
            }

            Column {
                objectName: "failedState"
                anchors.centerIn: parent
                visible: plansState.failed
                spacing: 12
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "تعذّر تحميل الختمات."
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
                AdaptiveFilledButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 160
                    implicitHeight: 44
                    radius: 14
                    label: "أعد المحاولة"
                    fill: screen.green
                    action: () => plansState.reload()
                }
            }

            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: plansState.empty
                spacing: 14
                IslamiconView {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "khatm"
                    size: 60
                    color: Qt.rgba(screen.green.r, screen.green.g, screen.green.b, 0.6)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "لا يوجد ختمة حاليًا"
                    font.pixelSize: 16
                    font.bold: true
                    color: AppColors.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: "ابدأ ختمة جديدة وتتبع قراءتك\nللقرآن الكريم يوماً بيوم"
                    font.pixelSize: 13
                    lineHeight: 1.3
                    color: AppColors.textSecondary
                }
                AdaptiveFilledButton {
                    objectName: "addButton"
                    width: parent.width
                    radius: 14
                    label: "+ أضف"
                    fill: screen.green
                    action: () => screen.openCreate()
                }
            }

            Flickable {
                id: list
                objectName: "plansList"
                anchors.fill: parent
                visible: !plansState.loading && !plansState.failed && !plansState.empty
                contentHeight: listColumn.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: listColumn
                    x: 16
                    y: 8
                    width: list.width - 32
                    spacing: 10

                    Text {
                        visible: plansState.activeCards.length > 0
                        text: "الختمة"
                        font.pixelSize: 15
                        font.bold: true
                        color: AppColors.textPrimary
                    }
                    Repeater {
                        model: plansState.activeCards
                        delegate: ActiveKhatmaCard {
                            required property var modelData
                            objectName: "active-" + modelData.planId
                            width: listColumn.width
                            cardState: modelData
                            accent: screen.green
                            tapAction: () => screen.openDetail(modelData.planId)
                        }
                    }

                    Item {
                        objectName: "completedToggle"
                        visible: plansState.completedCount > 0
                        width: parent.width
                        height: 40
                        Accessible.role: Accessible.Button
                        Accessible.name: completedTitle.text
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text {
                                id: completedTitle
                                text: "مكتملة (" + KhatmaStyle.number(plansState.completedCount) + ")"
                                font.pixelSize: 15
                                font.bold: true
                                color: AppColors.textPrimary
                            }
                            FaIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: plansState.completedExpanded ? 0xF077 : 0xF078
                                size: 11
                                color: AppColors.textSecondary
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: plansState.completedExpanded = !plansState.completedExpanded
                        }
                    }
                    Repeater {
                        model: plansState.completedExpanded ? plansState.completedPlans : []
                        delegate: CompletedKhatmaCard {
                            required property var modelData
                            objectName: "completed-" + modelData.id
                            width: listColumn.width
                            plan: modelData
                            accent: screen.green
                            tapAction: () => screen.openDetail(modelData.id)
                        }
                    }
                }
            }
        }
    }
}
