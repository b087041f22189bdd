// How far a settled held glow's picture moves between two frames at a given frame rate: the largest change of any
// channel of any pixel (0...255) between the frame at t and the frame at t + 1/rate, over many t once the glow has
// faded in, for the screen edge in each motion style and the pointer ribbon at rest. A step of a level or two is
// below what the eye sees on a slow drift; the steady rate of a held glow is chosen from this table. Run it on a
// display with OpenGL:
//   tests/support/with-display.sh build/bench/bench_frame_steps
#include "engine/PointerPathHistory.h"
#include "engine/render/PointerTrail.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlowShaderSource.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vo;
using namespace vo::AuraLayout;

namespace {

Uniforms heldLook(QSize px, float notchScale, int style) {
    Uniforms u;
    u.resolution[0] = float(px.width());
    u.resolution[1] = float(px.height());
    u.duration = -1;
    u.colorCount = 3;
    u.edrHeadroom = 1;
    u.motionStyle = style;
    u.greenlightTime = -1;
    u.notchScale = notchScale;
    const Float4 palette[3] = {{1.0f, 0.416f, 0.0f, 1}, {0.239f, 0.647f, 1.0f, 1}, {0.969f, 0.906f, 0.2f, 1}};
    for (int i = 0; i < 8; ++i) u.colors[size_t(i)] = palette[i % 3];
    return u;
}

int largestStep(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = a.constScanLine(y);
        const auto* pb = b.constScanLine(y);
        for (int x = 0; x < 4 * a.width(); ++x) largest = std::max(largest, std::abs(int(pa[x]) - int(pb[x])));
    }
    return largest;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    auto device = GlDevice::shared();
    if (!device || !device->createContext() || device->compileShaders(GlBorderAura::shaderSource()) ||
        device->linkProgram(GlBorderAura::formatRGBA8)) {
        std::fprintf(stderr, "no OpenGL device with the glow program\n");
        return 1;
    }
    const QSize px(1280, 800);
    const QRectF screen(0, 0, px.width(), px.height());
    PointerPathHistory rest(QPointF(640, 400));
    for (int k = 0; k < 120; ++k) rest.update(QPointF(640, 400), 1.0 / 60);
    const PointerTrailBuffer restingTrail = pointerTrailBuffer(rest, screen);

    struct Look {
        const char* name;
        Uniforms uniforms;
        PointerTrailBuffer trail;
    };
    const Look looks[] = {
        {"screen edge, completion", heldLook(px, 0, 0), {}},
        {"screen edge, approval", heldLook(px, 0, 1), {}},
        {"screen edge, error", heldLook(px, 0, 2), {}},
        {"pointer ribbon at rest, completion", heldLook(px, -1, 0), restingTrail},
        {"pointer ribbon at rest, approval", heldLook(px, -1, 1), restingTrail},
    };
    const double rates[] = {60, 30, 20, 15, 10};
    std::printf("largest channel step between consecutive frames of a settled held glow (levels of 255)\n");
    std::printf("%-36s", "look \\ frames per second");
    for (double r : rates) std::printf(" %6.0f", r);
    std::printf("\n");
    for (const Look& look : looks) {
        std::printf("%-36s", look.name);
        for (double rate : rates) {
            int worst = 0;
            for (int i = 0; i < 12; ++i) {
                Uniforms u = look.uniforms;
                u.time = float(1.0 + 0.57 * i);
                const QImage a = device->renderImage(px, u, look.trail);
                u.time += float(1.0 / rate);
                const QImage b = device->renderImage(px, u, look.trail);
                worst = std::max(worst, largestStep(a, b));
            }
            std::printf(" %6d", worst);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    return 0;
}
