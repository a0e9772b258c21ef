pragma Singleton
import QtQuick
import Qirfa.Kit

// The kit's presenters and lookups. Every presenter returns a promise.
QtObject {
    id: kit

    // Black at 0.54: the barrier of every sheet.
    readonly property color appModalBottomSheetBarrierColor: Qt.rgba(0, 0, 0, 0.54)

    // Made on first use: a route type named here would make every file of the module
    // that imports it depend on this singleton and so on itself.
    property Component alertComponentMade: null
    function alertComponent() {
        if (!alertComponentMade)
            alertComponentMade = Qt.createComponent("AppAlertRoute.qml")
        return alertComponentMade
    }

    property Component flightComponentMade: null
    function flightComponent() {
        if (!flightComponentMade)
            flightComponentMade = Qt.createComponent("SharedElementFlight.qml")
        return flightComponentMade
    }

    // Flies each element tagged alike on the page being left (`from`) and the page coming in
    // (`to`) from where it stands to where its twin will stand once the page is in place at the
    // origin of `frame` (the page stack), over `duration` ms. None under reduced motion, for a
    // zero duration, or when an end is missing or off screen. Answers the flights.
    function flySharedElements(from, to, frame, duration) {
        if (!from || !to || !frame || duration <= 0 || SharedElements.motionReduced())
            return []
        const layer = KitWindow.layer(frame)
        if (!layer)
            return []
        const flights = []
        for (const pair of SharedElements.pairs(from, to)) {
            const source = pair.source
            const target = pair.target
            const a = source.mapToItem(layer, 0, 0, source.width, source.height)
            const inPage = target.mapToItem(to, 0, 0, target.width, target.height)
            const b = frame.mapToItem(layer, inPage.x, inPage.y, inPage.width, inPage.height)
            const flight = flightComponent().createObject(layer, {
                from: a, to: b, duration: duration, source: source, target: target
            })
            if (!flight)
                continue
            flights.push(flight)
            flight.begin()
        }
        return flights
    }

    // A draggable sheet that snaps between sizes. Options: builder (a component placed in a
    // plain scroll view) or scrollableBuilder (a component with its own Flickable, which the
    // sheet drives; it wins when both are given), minSize (0.32), maxSize (0.94), snapSizes.
    // The content closes the sheet with Kit.close(item, value).
    function showAdaptiveSheet(context, initialSize, options) {
        const o = options || {}
        const scrollable = o.scrollableBuilder || null
        const content = scrollable || o.builder || null
        if (!content)
            throw new Error("showAdaptiveSheet needs a builder or a scrollableBuilder")
        return SmoothDraggableSheet.show(context, content, initialSize,
            o.minSize === undefined ? 0.32 : o.minSize,
            o.maxSize === undefined ? 0.94 : o.maxSize,
            o.snapSizes, !scrollable)
    }

    // A modal alert. actions: [{label, style: "cancel" | "destructive" | "primary",
    // callback}]. Choosing a button closes the alert and then runs its callback; any other
    // way of closing runs none. The promise settles once the alert has closed. The icon
    // options belong to another platform's alert and are not shown.
    function showAppAlert(actions, context, message, title, options) {
        return new Promise((resolve) => {
            const route = alertComponent().createObject(context, {
                title: title || "",
                message: message || "",
                actions: actions,
                resolveFn: function (index) {
                    if (index !== undefined && actions[index] && typeof actions[index].callback === "function")
                        actions[index].callback()
                    resolve()
                }
            })
            if (!route) {
                resolve()
                return
            }
            route.open()
        })
    }

    function confirm(context, title, message, cancelLabel, confirmLabel, destructive) {
        let confirmed = false
        return showAppAlert([
            { label: cancelLabel, style: "cancel", callback: () => { confirmed = false } },
            { label: confirmLabel, style: destructive ? "destructive" : "primary", callback: () => { confirmed = true } }
        ], context, message, title).then(() => confirmed)
    }

    // True only when the confirming action was chosen; dismissal counts as cancel.
    function showConfirmRemove(context, message, title, options) {
        const o = options || {}
        return confirm(context, title, message, "إلغاء", o.confirm === undefined ? "حذف" : o.confirm,
                       o.destructive === undefined ? true : o.destructive)
    }
    function showConfirmDeleteDownload(context, name) {
        return confirm(context, "حذف التنزيل",
                       "هل تريد حذف تنزيل «" + name + "»؟ يمكنك تنزيلها مرة أخرى لاحقًا.",
                       "إلغاء", "حذف", true)
    }
    function showConfirmDeleteLeftoverRecordings(context, sizeMb, reciterName) {
        return confirm(context, "تسجيلات قديمة",
                       "تسجيلات قديمة للقارئ " + reciterName + " تشغل " + sizeMb
                       + " ميغابايت ولم تعد تظهر في القائمة. حذفها؟",
                       "إبقاء", "حذف", true)
    }

    // Runs the caller's own text prompt and passes its result through unchanged.
    function promptAppText(prompt) {
        return Promise.resolve().then(() => prompt())
    }

    // The route around an item (a sheet or an alert), or null.
    function routeOf(item) {
        for (let p = item; p; p = p.parent) {
            if (p.kitRoute)
                return p.kitRoute
        }
        return null
    }
    // Closes the route around the item with a value.
    function close(item, value) {
        const route = routeOf(item)
        if (route)
            route.finish(value)
    }
    // Closes the topmost route (unless it must be answered), else pops the nearest page stack.
    function back(item) {
        const top = KitWindow.topRoute()
        if (top) {
            if (top.escapeDismisses !== false)
                top.dismiss()
            return true
        }
        return maybePop(item)
    }
    function maybePop(item) {
        const stack = KitWindow.nearestStack(item)
        if (!stack || stack.depth <= 1)
            return false
        stack.pop()
        return true
    }
    // True when the item lies inside a sheet's chrome.
    function insideSheet(item) {
        for (let p = item ? item.parent : null; p; p = p.parent) {
            if (p.isSheetGuardScope)
                return true
        }
        return false
    }

    // Glass controls need the system glass look, which this platform lacks: always false.
    function liquidGlassScopeFlag(item) {
        for (let p = item ? item.parent : null; p; p = p.parent) {
            if (p.isLiquidGlassControlsScope)
                return p.glassEnabled
        }
        return true
    }
    function liquidGlassControlsEnabled(item) {
        return liquidGlassScopeFlag(item) && KitRules.isIOS26OrHigher()
    }
    function macLiquidGlassEnabled(item) {
        return liquidGlassScopeFlag(item) && KitRules.isMacOS26OrHigher()
    }
    // No native views here: the fallback-only setting is on, so the fallback is the view.
    function guardNativeView(context, nativeView, fallback) {
        return fallback
    }
}
