import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Numerals
import Qirfa.Quran.ReaderSettings
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Reflow

// Every setting of the mushaf reader in one scrolling sheet: the reading mode, the reflowed
// text size, the page colours and decorations, numerals and recitation highlighting, the ayah
// repeat and speed, and the study browsers. Each control reads and writes SettingsController;
// the sheet keeps nothing of its own.
Item {
    id: sheet
    objectName: "reader-settings-sheet"
    // Inside a draggable sheet: a drag handle; else a back button when the route can close.
    property bool insideSheet: Kit.insideSheet(sheet)
    property bool canPop: false
    property real bottomSafeInset: 0
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property real windowHeight: Window.window ? Window.window.height : height
    readonly property bool compactLandscape: ReaderSettingsRules.compactLandscape(windowWidth, windowHeight)
    readonly property real sidePadding: ReaderSettingsRules.sheetSideInset(windowWidth, windowHeight)
    readonly property real maxContentWidth: ReaderSettingsRules.sheetMaxContentWidth(windowWidth, windowHeight)
    readonly property alias flickable: list
    readonly property alias wordRow: wordRow
    readonly property alias ayahRow: ayahRow
    readonly property alias foldRow: foldRow
    readonly property alias repeatTile: repeatTile
    readonly property alias speedTile: speedTile
    readonly property alias picker: picker

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // A study row closes the sheet first, then opens its screen over the reader.
    function openStudy(open) {
        Kit.back(sheet)
        Qt.callLater(open)
    }

    Column {
        id: header
        width: Math.min(parent.width, sheet.maxContentWidth)
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: sheet.compactLandscape ? 8 : 10
        bottomPadding: 10
        leftPadding: sheet.sidePadding
        rightPadding: sheet.sidePadding
        spacing: 0

        Item {
            visible: sheet.insideSheet
            width: header.width - 2 * sheet.sidePadding
            height: visible ? 14 : 0
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 42
                height: 4
                radius: 2
                color: KitRules.opacity(AppColors.textSecondary, 0.28)
            }
        }
        Row {
            width: header.width - 2 * sheet.sidePadding
            spacing: 10
            GlassBackButton {
                id: back
                visible: !sheet.insideSheet && sheet.canPop
                size: 40
                anchors.verticalCenter: titles.verticalCenter
            }
            Column {
                id: titles
                width: parent.width - (back.visible ? back.width + 10 : 0)
                spacing: 2
                Text {
                    width: parent.width
                    text: "إعدادات القرآن"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: sheet.compactLandscape ? 20 : 24
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: "خيارات القراءة والعرض الخاصة بالمصحف."
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: AppColors.border
    }

    Flickable {
        id: list
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: body.height + 16 + sheet.bottomSafeInset + 18
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: body
            y: 16
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(list.width, sheet.maxContentWidth) - 2 * sheet.sidePadding

            ContinuousScrollCard {}
            Item { width: 1; height: 10 }
            ReflowSizeCard { isTablet: Math.min(sheet.windowWidth, sheet.windowHeight) >= 600 }
            Item { width: 1; height: 14 }

            QuranReaderSettingsSection {
                title: "المظهر"
                MushafThemePicker { id: picker }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF0CA
                    title: "بيانات الصفحة"
                    subtitle: "إظهار السورة والجزء ورقم الصفحة عند اختفاء الأزرار."
                    value: SettingsController.readerPageChrome
                    setter: on => SettingsController.setReaderPageChrome(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF5FD
                    title: "تنبيه الأجزاء والأحزاب"
                    subtitle: "اسم الجزء أو الحزب عند بدايته."
                    value: SettingsController.readerDivisionCue
                    setter: on => SettingsController.setReaderDivisionCue(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF683
                    title: "تنبيه السجدة"
                    subtitle: "إشارة قصيرة حين تبلغ صفحة فيها سجدة."
                    value: SettingsController.readerSajdaCue
                    setter: on => SettingsController.setReaderSajdaCue(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF070
                    regularIcon: true
                    title: "إخفاء الأزرار تلقائياً"
                    subtitle: "يبقى المصحف هادئاً بعد ثوانٍ من السكون."
                    value: SettingsController.readerAutoHideControls
                    setter: on => SettingsController.setReaderAutoHideControls(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF84C
                    title: "الصفحة كاملة بإطارها"
                    subtitle: "الصفحة كما طُبعت بإطارها وحاشيتها."
                    newFeatureKey: "reader.fullPageFrame"
                    value: SettingsController.readerFullPageFrame
                    setter: on => SettingsController.setReaderFullPageFrame(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF7A5
                    title: "الشريط الذهبي"
                    subtitle: "على طرف الصفحة، يدلّ أهي يمنى أم يسرى. بإطفائه يصير خطًّا رفيعًا خافتًا."
                    value: SettingsController.readerGoldPageEdge
                    setter: on => SettingsController.setReaderGoldPageEdge(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    id: foldRow
                    icon: 0xF518
                    title: "طيّة الصفحة"
                    subtitle: SettingsController.readerGoldPageEdge ? "خط خفيف عند كعب الصفحة." : "خط خفيف على طرف الصفحة وعند كعبها."
                    value: SettingsController.readerPageFold
                    setter: on => SettingsController.setReaderPageFold(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF2EA
                    title: "بطاقة العودة"
                    subtitle: "صورة صغيرة للصفحة التي كنت فيها بعد القفز، تعود إليها بلمسة."
                    newFeatureKey: "reader.returnCard"
                    value: SettingsController.readerReturnCard
                    setter: on => SettingsController.setReaderReturnCard(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF185
                    regularIcon: true
                    title: "إبقاء الشاشة مضاءة"
                    subtitle: value ? "لا تنطفئ الشاشة ما دام المصحف أمامك." : "تنطفئ الشاشة حسب إعدادات الجهاز."
                    value: SettingsController.readerKeepAwake
                    setter: on => SettingsController.setReaderKeepAwake(on)
                }
            }
            Item { width: 1; height: 14 }

            QuranReaderSettingsSection {
                title: "القراءة"
                QuranSettingsSwitchRow {
                    icon: 0xF08D
                    title: "الأرقام العربية الشرقية"
                    subtitle: value ? "تظهر الأرقام بصيغة ١٢٣." : "تظهر الأرقام بصيغة 123."
                    value: SettingsController.useEasternNumerals
                    setter: on => SettingsController.setUseEasternNumerals(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    id: ayahRow
                    icon: 0xF591
                    title: "تمييز الآية أثناء التلاوة"
                    subtitle: value ? "يظهر ظل خفيف على الآية التي تُتلى الآن، وتتبعها الصفحة."
                                    : "لا تُظلَّل الآية التي تُتلى، ولا تتبعها الصفحة."
                    value: SettingsController.readerAudioAyahHighlight
                    setter: on => SettingsController.setReaderAudioAyahHighlight(on)
                }
                SettingsHairline {}
                // Follows the ayah row: while the ayah highlight is off it is faint and ignores changes.
                QuranSettingsSwitchRow {
                    id: wordRow
                    objectName: "word-highlight-row"
                    icon: 0xE2CA
                    title: "تظليل الكلمة أثناء التلاوة"
                    subtitle: value ? "يتبع إطار خفيف القارئ كلمة كلمة، مع القراء الذين يتوفر لهم ذلك."
                                    : "تُظلَّل الآية كاملة أثناء التلاوة."
                    newFeatureKey: "reader.wordHighlight"
                    disabled: !SettingsController.readerAudioAyahHighlight
                    value: SettingsController.readerAudioWordHighlight
                    setter: on => SettingsController.setReaderAudioWordHighlight(on)
                }
                SettingsHairline {}
                QuranSettingsSwitchRow {
                    icon: 0xF07D
                    title: "إزاحة الصفحة لإظهار الآية"
                    subtitle: value ? "إن غطّى درج الآية الآيةَ نزل إلى أسفل الشاشة وارتفعت الصفحة لتبقى الآية ظاهرة."
                                    : "يبقى درج الآية بجانبها كما كان، وقد يغطي جزءًا من آية طويلة."
                    value: SettingsController.readerShiftPageForAyah
                    setter: on => SettingsController.setReaderShiftPageForAyah(on)
                }
                SettingsHairline {}
                TrayModeSetting {}
            }
            Item { width: 1; height: 14 }

            QuranReaderSettingsSection {
                title: "الصوت"
                SegmentedSettingTile {
                    id: repeatTile
                    objectName: "repeat-tile"
                    readonly property int count: SettingsController.audioRepeatCount
                    icon: 0xF363
                    title: "تكرار الآية"
                    subtitle: { NumeralsSwitch.useEastern; return ReaderSettingsRules.repeatSubtitle(count) }
                    labels: { NumeralsSwitch.useEastern; return ReaderSettingsRules.repeatSegmentLabels() }
                    selectedIndex: ReaderSettingsRules.repeatSegmentIndex(count)
                    labelSize: 13
                    onChosen: index => SettingsController.setAudioRepeatCount(ReaderSettingsRules.repeatSegments()[index])
                }
                SettingsHairline {}
                SegmentedSettingTile {
                    id: speedTile
                    objectName: "speed-tile"
                    readonly property real speed: SettingsController.audioPlaybackSpeed
                    icon: 0xF625
                    title: "سرعة التلاوة"
                    subtitle: ReaderSettingsRules.speedSubtitle(speed)
                    labels: { NumeralsSwitch.useEastern; return ReaderSettingsRules.speedSegmentLabels() }
                    selectedIndex: ReaderSettingsRules.speedSegmentIndex(speed)
                    labelSize: 11.5
                    onChosen: index => SettingsController.setAudioPlaybackSpeed(ReaderSettingsRules.speedSegments()[index])
                }
            }
            Item { width: 1; height: 14 }

            QuranReaderSettingsSection {
                title: "دراسة الآية"
                Repeater {
                    model: [
                        { title: "التفسير", subtitle: "تصفح تفسير آيات القرآن الكريم.", glyph: 0xF518, feature: "" },
                        { title: "الترجمة", subtitle: "ترجمة آيات القرآن.", glyph: 0xF57D, feature: "translation" },
                        { title: "الإعراب", subtitle: "إعراب كلمات الآية كلمةً كلمة، من كتاب في إعراب القرآن.", glyph: 0xF687, feature: "irab" },
                        { title: "معاني الكلمات", subtitle: "شرح كل كلمة من كتب ألفاظ القرآن وغريبه.", glyph: 0xE522, feature: "wordMeanings" },
                        { title: "مشكل الإعراب", subtitle: "ما أشكل من إعراب الآيات، من كتب أهل العلم.", glyph: 0xF5FD, feature: "sarf" },
                        { title: "البلاغة", subtitle: "ملاحظات بلاغية من ١٠ آلاف نصّ.", glyph: 0xF56B, feature: "balagha" },
                        { title: "موضوع الآية", subtitle: "تصنيف موضوعي من ٦١٠٠ موضوع قرآني.", glyph: 0xF02C, feature: "topics" },
                        { title: "أسباب النزول", subtitle: "سياق نزول الآيات.", glyph: 0xF70E, feature: "asbab" },
                        { title: "المتشابهات", subtitle: "آيات تشتبه على الحفاظ.", glyph: 0xF363, feature: "mutashabihat" },
                        { title: "وقفات", subtitle: "تأملات وتدبّرات من أهل العلم، ٣٧ ألف وقفة.", glyph: 0xF0EB, regular: true, feature: "waqafat" },
                        { title: "القراءات", subtitle: "اختلافات القراءات العشر مصنّفة بحسب الكلمة.", glyph: 0xF687, feature: "qiraat" }
                    ]
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        SettingsHairline { visible: index > 0 }
                        QuranSettingsTile {
                            objectName: "study-row-" + (modelData.feature || "tafsir")
                            icon: modelData.glyph
                            regularIcon: modelData.regular === true
                            title: modelData.title
                            subtitle: modelData.subtitle
                            trailing: Component {
                                FaIcon { glyph: 0xF053; size: 12; color: KitRules.opacity(AppColors.textSecondary, 0.5) }
                            }
                            onTap: function () {
                                const feature = modelData.feature
                                sheet.openStudy(() => feature === "" ? StudyScreens.pushTafsirBooks(sheet)
                                                                     : StudyScreens.pushBrowse(feature, sheet))
                            }
                        }
                    }
                }
            }
        }
    }
}
