import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.SettingsScreens

// The Hijri date and study text size screens: dragging their sliders, the live previews, the
// step buttons, and screenshots at Hijri -2 and 0 and text size 0.86 and 1.5.
TestCase {
    id: test
    name: "SliderScreens"
    when: windowShown
    visible: true
    width: 900
    height: 760

    Component { id: hijriComponent; HijriDateScreen { width: test.width; height: test.height } }
    Component { id: textComponent; StudyTextSizeScreen { width: test.width; height: test.height } }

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

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    // Drags the slider's thumb from the value `from` to `to` (in slider units).
    function drag(slider, from, to) {
        const span = slider.availableWidth - slider.handle.width
        const share = v => (v - slider.from) / (slider.to - slider.from)
        const at = v => slider.leftPadding + slider.handle.width / 2 + span * (slider.mirrored ? 1 - share(v) : share(v))
        const y = slider.height / 2
        mousePress(slider, at(from), y)
        const steps = 8
        for (let i = 1; i <= steps; ++i)
            mouseMove(slider, at(from + (to - from) * i / steps), y, -1, Qt.LeftButton)
        mouseRelease(slider, at(to), y)
    }

    function init() {
        SettingsController.setThemeMode("light")
        shots.useDark(false)
    }

    function test_hijriDragWritesWholeDays() {
        SettingsController.setHijriCorrection(0)
        const screen = createTemporaryObject(hijriComponent, test)
        TestFrames.render(screen)
        compare(find(screen, "hijri-correction").text, "دون تعديل")
        const slider = find(screen, "hijri-slider")
        compare(slider.value, 0)
        drag(slider, 0, 1)
        compare(SettingsController.hijriCorrection, 1)
        compare(find(screen, "hijri-correction").text, "يوم واحد بعد التقويم")
        compare(slider.value, 1)
        drag(slider, 1, -2)
        compare(SettingsController.hijriCorrection, -2)
        compare(find(screen, "hijri-correction").text, "يومان قبل التقويم")
        SettingsController.setHijriCorrection(0)
    }

    function test_hijriScreenshots_data() {
        return [
            { tag: "minus2-light", correction: -2, dark: false }, { tag: "zero-light", correction: 0, dark: false },
            { tag: "minus2-dark", correction: -2, dark: true }, { tag: "zero-dark", correction: 0, dark: true },
        ]
    }
    function test_hijriScreenshots(data) {
        SettingsController.setThemeMode(data.dark ? "dark" : "light")
        shots.useDark(data.dark)
        SettingsController.setHijriCorrection(data.correction)
        const screen = createTemporaryObject(hijriComponent, test)
        wait(250)
        TestFrames.render(screen)
        compare(screen.model.correction, data.correction)
        shoot(screen, "hijri-" + data.tag)
        SettingsController.setHijriCorrection(0)
    }

    function test_textSizeButtonsAndReset() {
        StudyTextScale.set(1.0)
        const screen = createTemporaryObject(textComponent, test)
        TestFrames.render(screen)
        compare(find(screen, "study-percent").text, "100٪")
        verify(!find(screen, "study-reset"))
        mouseClick(find(screen, "study-grow"))
        compare(StudyTextScale.current, 1.08)
        compare(find(screen, "study-percent").text, "108٪")
        tryVerify(() => find(screen, "study-reset") !== null)
        mouseClick(find(screen, "study-reset"))
        compare(StudyTextScale.current, 1.0)
        const slider = find(screen, "study-slider")
        drag(slider, 2, 5)
        compare(StudyTextScale.current, 1.25)
        StudyTextScale.set(0.86)
        TestFrames.render(screen)
        mouseClick(find(screen, "study-shrink"))
        compare(StudyTextScale.current, 0.86)
        StudyTextScale.set(1.0)
    }

    function test_textSizeScreenshots_data() {
        return [
            { tag: "086-light", scale: 0.86, dark: false }, { tag: "150-light", scale: 1.5, dark: false },
            { tag: "086-dark", scale: 0.86, dark: true }, { tag: "150-dark", scale: 1.5, dark: true },
        ]
    }
    function test_textSizeScreenshots(data) {
        SettingsController.setThemeMode(data.dark ? "dark" : "light")
        shots.useDark(data.dark)
        StudyTextScale.set(data.scale)
        const screen = createTemporaryObject(textComponent, test)
        wait(300)
        TestFrames.render(screen)
        compare(screen.model.scale, data.scale)
        shoot(screen, "text-size-" + data.tag)
        StudyTextScale.set(1.0)
    }
}
