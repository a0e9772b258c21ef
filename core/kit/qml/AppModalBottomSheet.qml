pragma Singleton
import QtQuick

// A sheet of fixed height: AppModalBottomSheet.show(context, content, heightFraction) → a
// promise of the value it closes with (undefined when dismissed). `heightFraction` is a
// function giving the height as a fraction of the route's height. `options.dismissible` false:
// a sheet only its content closes (Kit.close), never a drag, a tap beside it or Escape.
QtObject {
    // Made on first use, and the module is not imported here: the kit's files import the
    // module, so naming its types here would make them depend on themselves.
    property Component routeComponentMade: null
    function routeComponent() {
        if (!routeComponentMade)
            routeComponentMade = Qt.createComponent("AppModalBottomSheetRoute.qml")
        return routeComponentMade
    }

    function show(context, content, heightFraction, options) {
        return new Promise((resolve) => {
            const route = routeComponent().createObject(context, {
                contentComponent: content,
                heightFraction: heightFraction,
                dismissible: !options || options.dismissible !== false,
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
