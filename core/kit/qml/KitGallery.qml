import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Badges
import Qirfa.Kit

// A test-mode sheet of every component of the kit, right to left, in the active palette.
// `paletteId` switches the palette (the segmented control at the top does too); `demo`
// opens a live sheet, alert or toast over it ("sheet", "modal", "alert", "toast").
Rectangle {
    id: gallery
    property string paletteId: "default_light"
    property string demo: ""
    property bool fadeShown: true
    property bool switchOn: true
    property int segment: 1
    property int palettePick: paletteId === "default_dark" ? 1 : 0
    readonly property var palettes: ["default_light", "default_dark", "sepia", "midnight"]

    width: 1360
    height: 980
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    onPaletteIdChanged: applyPalette()
    Component.onCompleted: {
        applyPalette()
        if (demo !== "")
            demoTimer.start()
    }
    function applyPalette() {
        AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(paletteId))
    }
    Timer {
        id: demoTimer
        interval: 50
        onTriggered: gallery.runDemo(gallery.demo)
    }
    function runDemo(name) {
        if (name === "sheet")
            Kit.showAdaptiveSheet(gallery, 0.62, { scrollableBuilder: sheetList })
        else if (name === "modal")
            AppModalBottomSheet.show(gallery, plainSheet, () => 0.45)
        else if (name === "alert")
            Kit.showConfirmDeleteDownload(gallery, "سورة البقرة — الحصري")
        else if (name === "toast")
            AppToast.show(gallery, "حُذفت العلامة من الآية", { actionLabel: "تراجع", onAction: () => {}, duration: 60000 })
    }

    component Section: Rectangle {
        property string heading
        default property alias body: holder.data
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.preferredHeight: holder.height + 56
        radius: 18
        color: AppColors.card
        border.color: AppColors.border
        Text {
            x: 16
            y: 12
            width: parent.width - 32
            text: parent.heading
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.headlineSmall.font.family
            font.pixelSize: 15
            font.weight: 800
        }
        Column {
            id: holder
            x: 16
            y: 44
            width: parent.width - 32
        }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: AppColors.textSecondary
        font.family: AppTheme.current.bodySmall.font.family
        font.pixelSize: 12
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: columns.height + 100
        clip: true

        GridLayout {
            id: columns
            x: 20
            y: 86
            width: parent.width - 40
            columns: 2
            columnSpacing: 16
            rowSpacing: 16

            Section {
                heading: "الأيقونات (لا تنعكس)"
                Column {
                    width: parent.width
                    spacing: 10
                    Row {
                        width: parent.width
                        spacing: 14
                        Repeater {
                            model: [Fa.check, Fa.xmark, Fa.chevronRight, Fa.chevronLeft, Fa.arrowRight, Fa.arrowLeft,
                                    Fa.play, Fa.pause, Fa.trash, Fa.bookmark, Fa.headphones, Fa.magnifyingGlass, Fa.gear, Fa.share]
                            delegate: FaIcon {
                                required property int modelData
                                glyph: modelData
                                size: 22
                                color: AppColors.textPrimary
                            }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 14
                        FaIcon { glyph: Fa.star; regular: true; size: 22; color: AppColors.accent }
                        FaIcon { glyph: Fa.heart; regular: true; size: 22; color: AppColors.accent }
                        FaIcon { glyph: Fa.bookmark; regular: true; size: 22; color: AppColors.accent }
                        FaIcon { glyph: Fa.heart; size: 22; color: AppColors.accent; shadows: [{ color: Qt.rgba(0, 0, 0, 0.25), dx: 0, dy: 2 }] }
                        IconThemeScope {
                            width: 60
                            height: 26
                            iconSize: 26
                            iconColor: AppColors.primary
                            FaIcon { glyph: Fa.bookOpen }
                        }
                        Caption { text: "حجم ولون من النطاق المحيط"; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        width: parent.width
                        spacing: 12
                        SolidChromeIconButton { glyph: Fa.share; size: 40; iconSize: 16; pressAction: () => {} }
                        SolidChromeIconButton { glyph: Fa.copy; size: 40; iconSize: 16 }
                        GlassBackButton { size: 40; backAction: () => {} }
                        GlassCloseButton { pressAction: () => {} }
                        QirfaAdaptiveIconButton { glyph: Fa.bookmark; tooltip: "حفظ الآية"; pressAction: () => {} }
                        NativeMenuIconButton { tooltip: "المزيد"; openAction: () => {} }
                        MiniPlayerHeaderAction { glyph: Fa.play; tooltip: "تشغيل"; pressAction: () => {} }
                        MiniPlayerHeaderAction { glyph: Fa.pause; tooltip: "إيقاف"; busy: true; pressAction: () => {} }
                        MiniPlayerHeaderAction { glyph: Fa.rotateLeft; tooltip: "إعادة" }
                    }
                }
            }

            Section {
                heading: "الأزرار والمفاتيح"
                Column {
                    width: parent.width
                    spacing: 12
                    Row {
                        width: parent.width
                        spacing: 10
                        QirfaAdaptiveButton { text: "متابعة"; prominent: true; pressAction: () => {} }
                        QirfaAdaptiveButton { text: "إلغاء"; gray: true; pressAction: () => {} }
                        QirfaAdaptiveButton { text: "تنزيل التفسير"; pressAction: () => {} }
                        QirfaAdaptiveButton { text: "زوايا ١٠"; cornerRadius: 10; pressAction: () => {} }
                    }
                    QirfaAdaptiveSegmentedControl {
                        anchors.left: parent.left
                        width: Math.min(parent.width, 420)
                        labels: ["الصفحة", "السورة", "الجزء", "الحزب"]
                        selectedIndex: gallery.segment
                        onActivated: (index) => gallery.segment = index
                    }
                    Row {
                        width: parent.width
                        spacing: 16
                        QirfaAdaptiveSwitch { value: gallery.switchOn; onSwitched: (v) => gallery.switchOn = v }
                        QirfaAdaptiveSwitch { value: false }
                        QirfaAdaptiveSwitch { value: true; enabled: false }
                        QirfaAdaptiveSegmentedIconActionGroup {
                            items: [{ glyph: Fa.magnifyingGlass, tooltip: "بحث في التفسير", action: () => {} },
                                    { glyph: Fa.bookmark, tooltip: "حفظ الآية", action: () => {} }]
                        }
                        QirfaPlainTapTarget {
                            minimumWidth: 44
                            minimumHeight: 44
                            semanticsLabel: "مفضلة"
                            tapAction: () => {}
                            FaIcon { glyph: Fa.star; size: 20; color: AppColors.accent }
                        }
                    }
                }
            }

            Section {
                heading: "الشارات"
                Row {
                    width: parent.width
                    spacing: 14
                    Caption { text: "تذكيرات"; anchors.verticalCenter: parent.verticalCenter }
                    NewTag { feature: "reminders"; anchors.verticalCenter: parent.verticalCenter }
                    Caption { text: "تكرار الصفحة"; anchors.verticalCenter: parent.verticalCenter }
                    NewTag { feature: "reader.pageRepeat"; anchors.verticalCenter: parent.verticalCenter }
                    Caption { text: "شارة بلون مخصص"; anchors.verticalCenter: parent.verticalCenter }
                    NewBadge {
                        featureKey: "support"
                        fillColor: "#2E7D5B"
                        anchors.verticalCenter: parent.verticalCenter
                        Component.onCompleted: NewBadges.registerAppFeatures()
                    }
                }
            }

            Section {
                heading: "حقل البحث"
                GlassSearchField {
                    id: search
                    anchors.left: parent.left
                    width: Math.min(parent.width, 420)
                    height: 44
                    controller: searchInput
                    fieldBuilder: Rectangle {
                        radius: 22
                        color: AppColors.chrome.inkWash(0.06)
                        border.color: AppColors.border
                        FaIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            glyph: Fa.magnifyingGlass
                            size: 16
                            color: AppColors.textMuted
                        }
                        TextInput {
                            id: searchInput
                            anchors.fill: parent
                            anchors.leftMargin: 40
                            anchors.rightMargin: 16
                            verticalAlignment: TextInput.AlignVCenter
                            color: AppColors.textPrimary
                            font.family: AppTheme.current.bodyMedium.font.family
                            font.pixelSize: 14
                            text: "الرحمن"
                            Component.onCompleted: search.controller = searchInput
                        }
                    }
                }
            }

            Section {
                heading: "الزجاج"
                Item {
                    width: parent.width
                    height: 150
                    Item {
                        id: backdrop
                        anchors.fill: parent
                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "#3D8A77" }
                                GradientStop { position: 0.5; color: "#C9A24B" }
                                GradientStop { position: 1; color: "#7A3E5C" }
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            text: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"
                            textFormat: Text.PlainText
                            color: "white"
                            font: AppTextStyles.quranText(30).font
                        }
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 12
                        GlassSurface {
                            width: 150; height: 96; radius: 22
                            blurSource: backdrop
                            Caption { anchors.centerIn: parent; text: "سطح زجاجي"; color: AppColors.textPrimary }
                        }
                        GlassSurface {
                            width: 150; height: 96; radius: 22
                            tint: "#1E2A36"
                            blurSource: backdrop
                            Caption { anchors.centerIn: parent; text: "بلون داكن"; color: "white" }
                        }
                        LiquidGlassPanel {
                            radius: 18
                            blurSource: backdrop
                            Caption { padding: 18; text: "لوحة زجاجية"; color: AppColors.textPrimary }
                        }
                        GlassFade {
                            shown: gallery.fadeShown
                            width: 110; height: 96
                            GlassGroupCard {
                                anchors.fill: parent
                                color: AppColors.surface
                                cornerRadius: 18
                                borderSide: { "color": AppColors.border, "width": 1 }
                                solidBorderSide: { "color": AppColors.accent, "width": 1.5 }
                                Caption { anchors.centerIn: parent; text: "بطاقة مجموعة" }
                            }
                        }
                    }
                }
            }

            Section {
                heading: "تلاشي الحواف"
                Row {
                    width: parent.width
                    spacing: 16
                    SafeAreaEdgeFades {
                        width: 220; height: 150
                        fadeTop: true
                        surroundingTop: 22; windowTop: 22
                        surroundingBottom: 16; windowBottom: 16
                        fadeColor: AppColors.card
                        ListView {
                            anchors.fill: parent
                            model: 12
                            interactive: false
                            delegate: Caption { required property int index; text: "سطر مُمرَّر " + (index + 1); width: ListView.view.width; height: 22 }
                        }
                    }
                    TopEdgeFade {
                        width: 220; height: 150
                        fadeColor: AppColors.card
                        Column {
                            width: parent.width
                            Repeater {
                                model: 7
                                delegate: Caption { required property int index; text: "تحت الحافة العليا " + (index + 1); width: parent.width; height: 22 }
                            }
                        }
                    }
                }
            }

            Section {
                heading: "رأس النافذة المنبثقة وإطارها"
                Layout.columnSpan: 2
                Row {
                    width: parent.width
                    spacing: 20
                    SheetLiquidChrome {
                        width: 420; height: 170
                        AppSheetHeader {
                            width: parent.width - 24
                            x: 12
                            title: "إعدادات القراءة"
                            titleSize: 19
                            closeAction: () => {}
                        }
                    }
                    SheetLiquidChrome {
                        width: 420; height: 170
                        AppSheetHeader {
                            width: parent.width - 24
                            x: 12
                            title: "قائمة التشغيل"
                            titleSize: 19
                            closeAction: () => {}
                            trailing: Component { QirfaAdaptiveIconButton { glyph: Fa.ellipsis; diameter: 38; iconSize: 16; pressAction: () => {} } }
                        }
                    }
                    Column {
                        spacing: 8
                        QirfaAdaptiveButton { anchors.left: parent.left; text: "نافذة قابلة للسحب"; pressAction: () => gallery.runDemo("sheet") }
                        QirfaAdaptiveButton { anchors.left: parent.left; text: "نافذة ثابتة"; pressAction: () => gallery.runDemo("modal") }
                        QirfaAdaptiveButton { anchors.left: parent.left; text: "تأكيد الحذف"; pressAction: () => gallery.runDemo("alert") }
                        QirfaAdaptiveButton { anchors.left: parent.left; text: "إشعار"; prominent: true; pressAction: () => gallery.runDemo("toast") }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        anchors.top: parent.top
        title: "معرض مكونات الواجهة"
        leading: Component { FaIcon { glyph: Fa.bookOpen; size: 20; color: AppColors.accent } }
        QirfaAdaptiveSegmentedControl {
            width: 300
            controlHeight: 34
            labels: ["فاتح", "داكن", "بني", "ليلي"]
            selectedIndex: gallery.palettes.indexOf(gallery.paletteId)
            onActivated: (index) => gallery.paletteId = gallery.palettes[index]
        }
        QirfaAdaptiveIconButton { glyph: Fa.circleInfo; tooltip: "عن المعرض"; diameter: 36; iconSize: 15; pressAction: () => {} }
    }

    Component {
        id: sheetList
        ListView {
            model: 30
            header: AppSheetHeader {
                width: ListView.view ? ListView.view.width - 24 : 0
                x: 12
                title: "فهرس السور"
                closeAction: () => Kit.close(this, undefined)
            }
            delegate: Item {
                required property int index
                width: ListView.view.width
                height: 48
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    text: "السورة " + (parent.index + 1)
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 15
                }
                Rectangle { anchors.bottom: parent.bottom; x: 20; width: parent.width - 40; height: 1; color: AppColors.border }
            }
        }
    }
    Component {
        id: plainSheet
        Item {
            AppSheetHeader {
                width: parent.width - 24
                x: 12
                title: "العلامات المرجعية"
                closeAction: () => Kit.close(this, undefined)
            }
            Caption { anchors.centerIn: parent; text: "لا توجد علامات بعد" }
        }
    }
}
