#pragma once
// The shared OpenGL device with the glow program compiled and linked, for tests that draw with it; null (after a
// test failure for a compile or link error) when this display has no usable OpenGL.
#include "engine/render/GlDevice.h"
#include "engine/render/GlowShaderSource.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace vo::test {

inline std::shared_ptr<GlDevice> readyGlDevice() {
    auto device = GlDevice::shared();
    if (!device) return nullptr;
    if (!device->programReady()) {
        if (!device->createContext()) return nullptr;
        if (auto error = device->compileShaders(GlBorderAura::shaderSource())) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
        if (auto error = device->linkProgram(GlBorderAura::formatRGBA8)) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
    }
    return device;
}

// An overlay over the whole primary screen, above every window.
inline OverlayPlacement fullScreenOverlay(const char* title) {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    OverlayPlacement plan;
    plan.title = title;
    plan.frame = QRectF(0, 0, g.width(), g.height());
    plan.drawableSizePx = QSizeF(g.width(), g.height());
    return plan;
}

} // namespace vo::test
