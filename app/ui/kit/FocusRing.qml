import QtQuick
import QtQuick.Templates as T
import VivadOzuv.Kit

// The keyboard focus ring: a solid outline just outside its parent control, shown while the control has focus
// that came from the keyboard (Tab, Backtab), never after a click. Put it inside the control it rings.
Rectangle {
    id: ring
    // The control's own corner radius; the ring's follows it outside the gap.
    property real controlRadius: Math.min(parent ? parent.height / 2 : 0, 8)
    readonly property real outset: Theme.focusRingGap + Theme.focusRingWidth

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -outset
    radius: controlRadius > 0 ? controlRadius + outset : 0
    color: "transparent"
    border.color: Theme.focusRing
    border.width: Theme.focusRingWidth
    // Controls know whether their focus came from the keyboard; a plain focusable item shows the ring whenever
    // it holds focus (a click does not give it focus).
    visible: parent !== null && ((parent as T.Control)?.visualFocus ?? parent.activeFocus)
    z: 1000
    Accessible.ignored: true
}
