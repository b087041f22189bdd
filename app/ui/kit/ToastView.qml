import QtQuick
import VivadOzuv.Kit

// A floating message beside a sparkle, at most 470 wide; a longer message wraps onto as many lines as it needs
// (a toast names agents and files, and a cut one would lose the part that matters).
Item {
    id: toast
    required property string text
    readonly property real maxWidth: Theme.toastMaxWidth
    implicitWidth: Math.min(maxWidth, row.implicitWidth + 2 * Theme.space14)
    implicitHeight: row.implicitHeight + 2 * Theme.space9

    // The shadow; the capsule is drawn twice, as the toast has always been drawn.
    BlurredShape {
        anchors.fill: parent
        cornerRadius: height / 2
        fill: [Theme.material]
        color: Theme.withOpacity(Theme.black, 0.38)
        radius: 16
        samples: 33
        verticalOffset: 8
    }
    Repeater {
        model: 2
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.material
        }
    }
    InsideStroke {
        anchors.fill: parent
        radius: height / 2
        lineWidth: Theme.borderWidth
        topColor: Theme.whiteAt(0.13)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.space8
        Symbol {
            symbol: "sparkle"
            size: Theme.symbol10
            color: Theme.brandSky
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            objectName: "toastText"
            textFormat: Text.PlainText
            text: toast.text
            font: Theme.weighted(Theme.body12, Font.Medium)
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, toast.maxWidth - 28 - 18)
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: text
            Accessible.role: Accessible.StaticText
        }
    }
}
