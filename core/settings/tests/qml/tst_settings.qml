import QtQuick
import QtTest
import Qirfa.Settings
import Qirfa.Theme

TestCase {
    id: testCase
    name: "Settings"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component {
        id: boundView
        Item {
            property alias label: label
            property alias inner: inner
            Text {
                id: label
                text: SettingsController.readerPageFold ? "fold on" : "fold off"
                textFormat: Text.PlainText
            }
            MushafTheme {
                Rectangle {
                    id: inner
                    property string paletteId: MushafPaletteScope.palette.id
                    width: 10; height: 10
                    color: AppColors.background
                }
            }
        }
    }

    function initTestCase() {
        tryVerify(() => SettingsController.isReady)
    }

    function test_viewFollowsASetting() {
        const view = createTemporaryObject(boundView, testCase)
        compare(view.label.text, "fold on")
        SettingsController.setReaderPageFold(false)
        compare(view.label.text, "fold off")
        SettingsController.setReaderPageFold(true)
        compare(view.label.text, "fold on")
    }

    function test_themeFollowsTheSettings() {
        const view = createTemporaryObject(boundView, testCase)
        compare(view.inner.paletteId, "default_light")
        SettingsController.setMushafTheme("blue")
        compare(view.inner.paletteId, "sky_blue")
        SettingsController.setThemeMode("dark")
        compare(view.inner.paletteId, "midnight")
        compare(SettingsController.activeMushafPalette.id, "midnight")
        compare(view.inner.color, MushafThemeCatalog.paletteById("midnight").paper)
        compare(AppTheme.current.isDark, true)
        SettingsController.setDarkOled(true)
        compare(view.inner.paletteId, "midnight__oled")
        compare(view.inner.color, Qt.rgba(0, 0, 0, 1))
        SettingsController.setDarkOled(false)
        SettingsController.setThemeMode("light")
        SettingsController.setMushafTheme("classic")
        compare(view.inner.paletteId, "default_light")
        compare(AppTheme.current.isDark, false)
    }

    function test_studyTextScaleReachesQml() {
        compare(StudyTextScale.current, 1)
        let display = StudyTextScale.loadDisplaySettings()
        verify(display.canGrow)
        display = display.stepped(2)
        compare(display.fontScale, 1.16)
        StudyTextScale.saveDisplaySettings(display)
        compare(StudyTextScale.current, 1.16)
        StudyTextScale.set(1.0)
        compare(StudyTextScale.current, 1)
    }
}
