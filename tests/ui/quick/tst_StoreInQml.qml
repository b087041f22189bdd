import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Testing

// The store reaches QML as one singleton with typed preferences, and the studio's root loads over it.
Item {
    id: scene
    width: 880
    height: 620

    TestCase {
        name: "StoreInQml"
        when: windowShown

        Component {
            id: rootComponent
            Loader { source: "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml" }
        }

        function test_storeIsTheApplicationsInstance() {
            verify(Store !== null)
            compare(Preferences.isEnabled, true)
            Store.setEnabled(false)
            compare(Preferences.isEnabled, false, "the typed preference follows the store's operation")
            Store.setEnabled(true)
            compare(Preferences.isEnabled, true)
        }

        function test_preferenceSignalsOnlyForChangedFields() {
            let palette = 0, enabled = 0
            const a = function() { palette += 1 }
            const b = function() { enabled += 1 }
            Preferences.selectedPaletteIDChanged.connect(a)
            Preferences.isEnabledChanged.connect(b)
            Store.setEnabled(false)
            Store.setEnabled(true)
            Preferences.selectedPaletteIDChanged.disconnect(a)
            Preferences.isEnabledChanged.disconnect(b)
            compare(enabled, 2)
            compare(palette, 0)
        }

        function test_themeTokens() {
            compare(Theme.hexString(Theme.brandSky), "#38BDF8")
            compare(Theme.hexString(Theme.color("nonsense")), "#FFFFFF")
            compare(Theme.textPrimary.a.toFixed(2), "0.94")
        }

        function test_studioRootLoads() {
            const loader = createTemporaryObject(rootComponent, scene)
            tryCompare(loader, "status", Loader.Ready)
            verify(loader.item !== null)
        }
    }
}
