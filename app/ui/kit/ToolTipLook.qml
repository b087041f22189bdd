import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// Dresses the engine's one shared help-text popup (the one every `ToolTip.text` in the views shows) in the
// studio's look: the raised menu fill, a hairline border and the kit's caption type, shown as plain text. Put
// one in the window's root; it draws nothing itself.
Item {
    id: look
    visible: false
    Accessible.ignored: true

    Component {
        id: textComponent
        Text {
            property var tip
            text: tip ? tip.text : ""
            font: Theme.caption10
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    Component {
        id: backgroundComponent
        Rectangle {
            objectName: "toolTipBackground"
            radius: Theme.space6
            color: Theme.menuFill
            border.color: Theme.cardStroke
            border.width: Theme.hairline
        }
    }

    Component.onCompleted: {
        const tip = look.ToolTip.toolTip
        if (!tip || tip.background && tip.background.objectName === "toolTipBackground")
            return
        tip.font = Theme.caption10
        tip.topPadding = Theme.space4
        tip.bottomPadding = Theme.space4
        tip.leftPadding = Theme.space8
        tip.rightPadding = Theme.space8
        // Made under the popup's own item (where its style's parts sit), so that they are in the scene from the
        // start and go with the popup; the popup itself is no item to hold them.
        const holder = (tip.contentItem && tip.contentItem.parent) || (tip.background && tip.background.parent) || tip
        tip.contentItem = textComponent.createObject(holder, { tip: tip })
        tip.background = backgroundComponent.createObject(holder)
    }
}
