import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.L10n
import Qirfa.SettingsScreens

// The about screen: the version once loaded, right to left whatever the language, the
// sources, and screenshots in light and dark.
TestCase {
    id: test
    name: "AboutScreen"
    when: windowShown
    visible: true
    width: 900
    height: 1100

    Component { id: aboutComponent; AppAboutScreen { width: test.width; height: test.height } }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_versionSourcesAndDirection() {
        const screen = createTemporaryObject(aboutComponent, test)
        tryCompare(find(screen, "about-version"), "text", "الإصدار 1.2.3 (45)")
        verify(screen.LayoutMirroring.enabled)
        compare(screen.model.sources.length, 8)
        verify(screen.model.sources[7].startsWith("أيقونات إسلامية: "))
        verify(screen.model.sources[7].endsWith("برخصة MIT"))
        verify(screen.model.sources[5].startsWith("المتشابهات: "))
        compare(screen.model.rights.length, 1)
        // Always scrollable.
        verify(screen.flickable.contentHeight > screen.flickable.height)
    }

    function test_screenshots_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_screenshots(data) {
        SettingsController.setThemeMode(data.dark ? "dark" : "light")
        shots.useDark(data.dark)
        const screen = createTemporaryObject(aboutComponent, test)
        wait(200)
        TestFrames.render(screen)
        if (shots.dir.length > 0)
            grabImage(screen).save(shots.dir + "/about-" + data.tag + ".png")
        SettingsController.setThemeMode("light")
        shots.useDark(false)
    }
}
