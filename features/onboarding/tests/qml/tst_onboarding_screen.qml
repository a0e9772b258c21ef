import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Onboarding
import Qirfa.QuranShell

// The onboarding screen in a window: forward through the steps, the location step's lock
// and its "Locate me" (a fixed city in tests), completion opening the shell, skip, and
// screenshots of each step (saved when SQ_SHOT_DIR is set).
TestCase {
    id: test
    name: "OnboardingScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component {
        id: screenComponent
        OnboardingScreen { width: test.width; height: test.height }
    }

    SignalSpy {
        id: navigation
        target: ShellNavigation
        signalName: "requested"
    }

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

    function findText(item, text) {
        if (!item)
            return null
        if (item.text === text && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    function settle(screen) {
        wait(650)
        TestFrames.render(screen)
    }

    function test_forwardThroughTheStepsToTheShell() {
        navigation.clear()
        const screen = createTemporaryObject(screenComponent, test)
        settle(screen)
        compare(screen.model.currentIndex, 0)
        verify(find(screen, "onboarding-skip"))
        for (let step = 0; step < 3; ++step) {
            shoot(screen, "onboarding-step" + (step + 1) + "-light")
            const forward = find(screen, "onboarding-forward")
            verify(forward)
            compare(forward.label, "التالي")
            mouseClick(forward)
            tryCompare(screen.model, "currentIndex", step + 1)
            settle(screen)
        }
        // The location step: "Start" waits for an outcome, and skip is gone.
        const start = find(screen, "onboarding-forward")
        compare(start.label, "ابدأ")
        verify(!start.actionEnabled)
        verify(!find(screen, "onboarding-skip"))
        shoot(screen, "onboarding-step4-light")
        mouseClick(start)
        compare(navigation.count, 0)

        const locate = findText(screen, "تحديد تلقائي")
        verify(locate)
        mouseClick(locate)
        tryCompare(screen.model, "permission", OnboardingScreenState.Granted)
        compare(screen.model.message, "تم ضبط المدينة: طرابلس")
        settle(screen)
        shoot(screen, "onboarding-step4-located-light")
        verify(start.actionEnabled)
        mouseClick(start)
        tryCompare(navigation, "count", 1)
        compare(navigation.signalArguments[0][0], "/")
        compare(navigation.signalArguments[0][1], true)
    }

    function test_skipCompletesFromTheFirstStep() {
        navigation.clear()
        const screen = createTemporaryObject(screenComponent, test)
        settle(screen)
        mouseClick(find(screen, "onboarding-skip"))
        tryCompare(navigation, "count", 1)
        compare(navigation.signalArguments[0][0], "/")
    }

    function test_darkAndNarrowLayouts_data() {
        return [
            {tag: "dark", dark: true, w: 1280, h: 860},
            {tag: "narrow-light", dark: false, w: 600, h: 840},
        ]
    }
    function test_darkAndNarrowLayouts(data) {
        shots.useDark(data.dark)
        const screen = createTemporaryObject(screenComponent, test)
        screen.width = data.w
        screen.height = data.h
        settle(screen)
        // Narrow windows carry the forward button in the footer.
        verify(find(screen, "onboarding-forward"))
        shoot(screen, "onboarding-step1-" + data.tag)
        mouseClick(find(screen, "onboarding-forward"))
        tryCompare(screen.model, "currentIndex", 1)
        settle(screen)
        shoot(screen, "onboarding-step2-" + data.tag)
        shots.useDark(false)
    }
}
