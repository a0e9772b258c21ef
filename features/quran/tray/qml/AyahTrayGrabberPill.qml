import QtQuick
import Qirfa.Theme

// The grabbers' pill: a 36 × 5 bar in the chrome's ink wash.
Rectangle {
    width: 36
    height: 5
    radius: 3
    color: AppColors.chrome.inkWash(0.22)
}
