import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The offer, after the first live signal, to open the application at login: a dimmed window and a card with two
// answers. The store raises and lowers it; either answer goes to the store, which lowers it.
Item {
    id: offer

    function answer(openAtLogin) { Store.setOpenAtLogin(openAtLogin) }

    Rectangle {
        objectName: "loginOfferBackdrop"
        anchors.fill: parent
        color: Theme.withOpacity(Theme.black, 0.55)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Item {
        id: card
        objectName: "loginOfferCard"
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        width: 408
        height: Math.round(column.implicitHeight + 44)

        DropShadow {
            anchors.fill: plate
            source: plate
            color: Theme.withOpacity(Theme.black, 0.5)
            radius: 34
            samples: 69
            verticalOffset: 18
            transparentBorder: true
        }
        Rectangle {
            id: plate
            anchors.fill: parent
            radius: 18
            color: Theme.material
        }
        InsideStroke {
            anchors.fill: parent
            radius: 18
            lineWidth: 0.8
            topColor: Theme.whiteAt(0.12)
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 22
            spacing: 12

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 52
                implicitHeight: 52
                readonly property bool hasImage: icon.status === Image.Ready
                Item {
                    anchors.fill: parent
                    visible: parent.hasImage
                    layer.enabled: parent.hasImage
                    layer.effect: OpacityMask { maskSource: Rectangle { width: 52; height: 52; radius: 12 } }
                    Image {
                        id: icon
                        anchors.fill: parent
                        source: OnboardingLook.heroImage
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                        sourceSize: Qt.size(104, 104)
                    }
                }
                InsideStroke {
                    anchors.fill: parent
                    visible: parent.hasImage
                    radius: 12
                    lineWidth: 0.8
                    topColor: Theme.withOpacity(Theme.brandSky, 0.3)
                }
                Rectangle {
                    anchors.fill: parent
                    visible: !parent.hasImage
                    radius: width / 2
                    color: Theme.withOpacity(Theme.brandSky, 0.12)
                    border.color: Theme.withOpacity(Theme.brandSky, 0.3)
                    border.width: 0.8
                }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("You're live.")
                font: Theme.title16
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 330
                text: qsTr("Your first live signal just came through. Keep Vivad Ozuv running quietly when you sign in?")
                font: Theme.body12
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(metrics.lineSpacing + 2)
                Accessible.name: text
                FontMetrics { id: metrics; font: Theme.body12 }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
                spacing: 10
                StudioButton {
                    objectName: "openAtLoginButton"
                    text: qsTr("Open at Login")
                    variant: "primary"
                    onClicked: offer.answer(true)
                }
                StudioButton {
                    objectName: "notNowButton"
                    text: qsTr("Not now")
                    variant: "quiet"
                    onClicked: offer.answer(false)
                }
            }
        }
    }

    // Return answers "Open at Login".
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: offer.visible && offer.opacity > 0
        onActivated: offer.answer(true)
    }
}
