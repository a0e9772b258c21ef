import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Kit
import Qirfa.L10n
import Qirfa.QuranShell
import Qirfa.SettingsScreens
import Qirfa.Quran.ReaderSettings
import Qirfa.Quran.TrayTools
import Qirfa.FamilyApps
import Qirfa.Tasmee

// The shell's settings tab: one always-scrollable page of grouped settings under the large
// title. Every row reads and writes through the settings controller (QuranSettingsState);
// the rows that open screens push them over the shell.
Rectangle {
    id: root

    readonly property string viewKey: "settings-tab"
    readonly property alias model: screenState
    readonly property alias flickable: flick
    readonly property real sidePadding: ShellTabLayout.centredContentHPad(ContentLane.width, 24)

    objectName: viewKey
    color: AppColors.background

    QuranSettingsState {
        id: screenState
        english: AppL10n.languageCode.startsWith("en")
    }

    Component { id: studyTextSizeScreen; StudyTextSizeScreen {} }
    Component { id: hijriDateScreen; HijriDateScreen {} }
    Component { id: tasmeeHistoryScreen; TasmeeHistoryScreen {} }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: true
        fadeBottom: true
        extent: 22
        fadeColor: AppColors.background

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(page.height, height + 1)
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: page
                x: root.sidePadding
                width: flick.width - 2 * root.sidePadding

                ShellLargeTitle {
                    objectName: "settings-title"
                    width: parent.width
                    title: screenState.largeTitle
                    bottomSpacing: 0
                }
                Item { width: 1; height: 16 }

                Column {
                    width: parent.width
                    spacing: 16

                    SettingsSection {
                        objectName: "section-appearance"
                        title: "المظهر"
                        MushafThemePicker {}
                        SettingsSwitchTile { row: screenState.appearanceRows[0] }
                    }

                    SettingsSection {
                        objectName: "section-reader"
                        title: "القارئ"
                        Repeater {
                            model: screenState.readerRows
                            SettingsSwitchTile { required property var modelData; row: modelData }
                        }
                        SettingsTile {
                            objectName: "row-study-text-size"
                            glyph: 0xF034
                            title: "حجم نص الدراسة"
                            subtitle: screenState.studyTextSizeSubtitle
                            tapAction: function () { ShellNavigation.pushScreen(studyTextSizeScreen) }
                        }
                        TrayModeSetting {}
                    }

                    SettingsSection {
                        objectName: "section-numerals"
                        title: "الأرقام"
                        SettingsSwitchTile { row: screenState.numeralsRows[0] }
                    }

                    SettingsSection {
                        objectName: "section-hijri"
                        title: "التاريخ الهجري"
                        SettingsTile {
                            objectName: "row-hijri"
                            glyph: 0xF073
                            title: screenState.hijriTitle
                            subtitle: screenState.hijriSubtitle
                            tapAction: function () { ShellNavigation.pushScreen(hijriDateScreen) }
                        }
                    }

                    SettingsSection {
                        objectName: "section-tasmee"
                        title: "التسميع"
                        TasmeeDisplayOptions {}
                        SettingsSwitchTile { row: screenState.tasmeeKeepRecordingsRow }
                        SettingsTile {
                            objectName: "row-tasmee-history"
                            glyph: 0xF1DA
                            title: "سجل التسميع"
                            subtitle: "المواضع المتكرّرة، وما طال العهد به"
                            tapAction: function () { ShellNavigation.pushScreen(tasmeeHistoryScreen) }
                        }
                    }

                    PrayerLocationSection {}

                    SettingsSection {
                        objectName: "section-about"
                        title: "حول التطبيق"
                        SettingsTile {
                            objectName: "row-help"
                            glyph: 0xF059
                            title: "المساعدة"
                            subtitle: "دليل سريع لاستخدام التطبيق."
                            trailing: Component { Chevron {} }
                            tapAction: function () { AppSupportActions.openHelp(root) }
                        }
                        SettingsTile {
                            objectName: "row-whats-new"
                            glyph: 0xF06B
                            title: "ما الجديد"
                            subtitle: "ما جاء في هذا الإصدار وما قبله."
                            trailing: Component { Chevron {} }
                            tapAction: function () { AppSupportActions.showWhatsNewArchive(root) }
                        }
                        SettingsTile {
                            objectName: "row-tour"
                            glyph: 0xF25A
                            regularGlyph: true
                            title: "جولة في المصحف"
                            subtitle: "ما يفعله كل جزء من القارئ، خطوة خطوة."
                            trailing: Component { Chevron {} }
                            tapAction: function () { AppSupportActions.requestReaderTour() }
                        }
                        SettingsTile {
                            id: shareRow
                            objectName: "row-share"
                            glyph: 0xF1E0
                            title: "شارك التطبيق"
                            subtitle: "ادعُ أحبّاءك للاستفادة من المصحف."
                            trailing: Component { Chevron {} }
                            tapAction: function () { AppSupportActions.shareApp(shareRow) }
                        }
                        SettingsTile {
                            objectName: "row-about"
                            glyph: 0xF05A
                            title: "حول التطبيق"
                            subtitle: "الإصدار والمصادر والخصوصية."
                            trailing: Component { Chevron {} }
                            tapAction: function () { AppSupportActions.openAbout(root) }
                        }
                        SettingsTile {
                            objectName: "row-contact"
                            glyph: 0xF086
                            title: "تواصل معنا"
                            subtitle: "اكتب لنا من هنا، مع صور أو مقاطع أو رسالة صوتية، ويأتيك الرد في التطبيق."
                            newFeatureId: "support"
                            trailing: Component {
                                SupportBadge { unread: screenState.supportUnread; unreadText: screenState.supportUnreadText }
                            }
                            tapAction: function () { AppSupportActions.openSupport(root) }
                        }
                    }

                    // Always the last item.
                    FamilyAppsSection {}
                }

                // The shell's floating player, while it shows, needs room of its own.
                Item { objectName: "settings-bottom-space"; width: 1; height: 112 + root.ShellPlayerClearance.bottom }
            }
        }
    }
}
