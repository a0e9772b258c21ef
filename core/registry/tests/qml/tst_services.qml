import QtQuick
import QtTest
import Qirfa.Registry

TestCase {
    name: "Services"

    function test_findsARegisteredControllerByName() {
        const controller = Services.find("PageProbeController")
        verify(controller !== null)
        controller.page = 602
        // The same instance every time, by short or full class name.
        compare(Services.find("sq::testing::PageProbeController").page, 602)
        verify(Services.isRegistered("PageProbeController"))
    }

    function test_missingServiceThrowsAClearError() {
        verify(!Services.isRegistered("NoSuchController"))
        let message = ""
        try {
            Services.find("NoSuchController")
        } catch (e) {
            message = e.message
        }
        compare(message, "service not registered: NoSuchController")
    }

    function test_controllerOutlivesGarbageCollection() {
        Services.find("PageProbeController").page = 7
        gc()
        wait(0)
        compare(Services.find("PageProbeController").page, 7)
    }
}
