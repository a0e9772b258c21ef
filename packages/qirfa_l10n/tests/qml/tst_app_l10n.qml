import QtQuick
import QtTest
import Qirfa.L10n

TestCase {
    name: "AppL10n"

    function test_arabicRightToLeftByDefault() {
        compare(AppL10n.languageCode, "ar")
        compare(AppL10n.uiDirection, Qt.RightToLeft)
        verify(AppL10n.rightToLeft)
    }

    function test_viewsReadTheTable() {
        compare(AppL10n.strings.localeName, "ar")
        compare(AppL10n.strings.navMushaf, "المصحف")
        compare(AppL10n.strings.onboardingStepOf("١", "٤"), "الخطوة ١ من ٤")
        compare(AppL10n.strings.notifDays(11, "11"), "11 يومًا")
    }
}
