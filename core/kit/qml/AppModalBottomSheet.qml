pragma Singleton
import QtQuick
import Qirfa.Kit

// A sheet of fixed height: AppModalBottomSheet.show(context, content, heightFraction) → a
// promise of the value it closes with (undefined when dismissed). `heightFraction` is a
// function giving the height as a fraction of the route's height.
QtObject {
    property Component routeComponent: Component { AppModalBottomSheetRoute {} }

    function show(context, content, heightFraction) {
        return new Promise((resolve) => {
            const route = routeComponent.createObject(context, {
                contentComponent: content,
                heightFraction: heightFraction,
                resolveFn: resolve
            })
            if (!route) {
                resolve(undefined)
                return
            }
            route.open()
        })
    }
}
