pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// "How to set up iPhone": a disclosure over three numbered steps.
ColumnLayout {
    id: steps
    required property bool expanded
    signal toggle()

    spacing: Theme.space8

    Item {
        id: disclosure
        objectName: "setupDisclosure"
        Layout.fillWidth: true
        implicitHeight: Math.max(24, label.implicitHeight)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("How to set up iPhone")
        Accessible.description: qsTr("Shows three setup steps")
        Accessible.onPressAction: steps.toggle()
        // Open or closed reaches screen readers as the button's checked state: Qt Quick gives a button no value.
        Accessible.checkable: true
        Accessible.checked: steps.expanded

        RowLayout {
            id: label
            anchors.fill: parent
            spacing: Theme.space6
            Symbol {
                Layout.preferredWidth: size
                Layout.preferredHeight: size
                symbol: "chevron.right"
                size: Theme.symbol8
                color: Theme.brandSky
                rotation: steps.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
            }
            Text {
                text: qsTr("How to set up iPhone")
                font: Theme.weighted(Theme.caption9, Font.Medium)
                color: Theme.brandSky
            }
            Item { Layout.fillWidth: true }
        }
        TapHandler { onTapped: steps.toggle() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        activeFocusOnTab: true
        Keys.onSpacePressed: steps.toggle()
        Keys.onReturnPressed: steps.toggle()
        Keys.onEnterPressed: steps.toggle()
        FocusRing { controlRadius: Theme.radius6 }
    }

    ColumnLayout {
        id: list
        Layout.fillWidth: true
        Layout.leftMargin: Theme.space2
        spacing: Theme.space7
        visible: opacity > 0
        opacity: steps.expanded ? 1 : 0
        Behavior on opacity {
            enabled: !Motion.reduced
            NumberAnimation { duration: Theme.roomSwitchDuration; easing.type: Easing.InOutQuad }
        }
        // The steps fade and move in together.
        transform: Translate {
            y: steps.expanded ? 0 : -6
            Behavior on y {
                enabled: !Motion.reduced
                NumberAnimation { duration: Theme.roomSwitchDuration; easing.type: Easing.InOutQuad }
            }
        }

        Repeater {
            model: [
                qsTr("Open <b>Vivad Ozuv</b> on your iPhone (the iPhone app is not part of this Linux build)."),
                qsTr("Connect this computer and your iPhone to the same network."),
                qsTr("Turn on <b>Mirror to iPhone</b> above, then open <b>Vivad Ozuv</b> on your iPhone — it appears here within seconds.")
            ]
            delegate: RowLayout {
                id: line
                required property int index
                required property string modelData
                Layout.fillWidth: true
                spacing: Theme.space7
                Accessible.role: Accessible.StaticText
                Accessible.name: (index + 1) + ". " + modelData.replace(/<\/?b>/g, "")
                Text {
                    Layout.preferredWidth: Theme.checkSize
                    Layout.alignment: Qt.AlignTop
                    horizontalAlignment: Text.AlignRight
                    textFormat: Text.PlainText
                    text: qsTr("%1.").arg(line.index + 1)
                    font: Theme.weighted(Theme.caption9, Font.DemiBold)
                    color: Theme.brandSky
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.StyledText
                    text: line.modelData
                    font: Theme.caption9
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
