#pragma once
#include "engine/render/GlOverlaySurface.h"
#include "engine/render/GpuDevice.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSurfaceFormat>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QOpenGLContext;
class QOpenGLExtraFunctions;
class QOffscreenSurface;
class QOpenGLShader;
class QOpenGLShaderProgram;
class QOpenGLFramebufferObject;
class QWindow;
class QVector2D;

namespace vo {

// The GPU on Linux: one OpenGL 3.3 core context, created when the first glow needs it (Mesa alone costs tens of
// megabytes) and kept until the renderer lets it go after a spell without glows (`releaseShared`). The first
// overlay window drawn is drawn with that context, and every other one with a context of its own in its share
// group. Each context stays bound to its own window's drawable: Mesa's software renderer re-validates a drawable's
// buffers whenever a context moves to another window, which cost more than drawing. The glow program is built from its source text, once per kind of surface, in the
// device's context (linked programs are kept in Qt's program cache on disk and loaded from there by later
// devices); the two blocks are std140 uniform buffers at bindings 0 and 1, shared as well.
class GlDevice final : public GlBorderAura::GpuDevice, public OverlaySurfacePainter {
public:
    ~GlDevice() override;

    // The shared device, created on first use; nothing when this display has no usable OpenGL (the offscreen
    // platform, no GLX, a context below 3.3). A failed attempt is not remembered: the next call tries again.
    static std::shared_ptr<GlDevice> shared();
    // Lets go of the shared device: it ends (context, programs, buffers) once no glow holds it any more, and the
    // next call of `shared` makes a new one.
    static void releaseShared();
    // Whether a device exists right now (held by the process or by a glow).
    static bool sharedExists();

    // The format of the context and of every overlay surface: 8-bit RGBA with alpha, no depth or stencil,
    // swap interval 0 so that several windows do not divide the refresh rate (the caller's timer paces frames).
    static QSurfaceFormat surfaceFormat();

    std::uint64_t contextID() const override { return contextID_; }
    bool createContext() override;
    std::optional<std::string> compileShaders(std::string_view source) override;
    bool hasFunction(std::string_view name) const override;
    std::optional<std::string> linkProgram(int pixelFormat) override;
    bool drawFrame(OverlayWindow& window, int pixelFormat, const AuraLayout::Uniforms& uniforms,
                   const PointerTrailBuffer& trail) override;
    bool deferFrame(OverlayWindow& window, int pixelFormat, const AuraLayout::Uniforms& uniforms,
                    const PointerTrailBuffer& trail, double alpha, std::function<void()> onPresented) override;
    void beginFrames() override;
    void endFrames() override;

    // Whether the program draws nothing at all for these values: the first instant of a glow on the screen edge,
    // the pointer ribbon or the window halo, which all fade in from nothing (the greenlight morph and the notch
    // halo do not). Such a frame is cleared instead of drawn, so on a software renderer the first frame that
    // shows something follows that much sooner.
    static bool isClearFrame(const AuraLayout::Uniforms& uniforms);

    // Draws one frame into an exposed window and presents it. Answers whether the swap was made.
    bool presentFrame(QWindow& window, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                      float windowAlpha) override;

    // Presents a fully transparent frame, so a freshly mapped window never shows stale or black content.
    bool clearWindow(QWindow& window) override;

    // Leaves an overlay window mapped but showing nothing: a transparent frame, and a shape of a single pixel, so
    // that neither the X server nor the compositor has anything of it to draw. Answers false when the window
    // cannot be drawn (not exposed): the caller unmaps it instead.
    bool parkWindow(QWindow& window);

    // Renders one frame offscreen and reads it back: premultiplied RGBA, row 0 at the top. A null image when the
    // program is not ready. For read-back tests and benchmarks.
    QImage renderImage(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                       float windowAlpha = 1.0f);

    // Renders one frame offscreen and waits until the GPU has finished it, without reading it back. For
    // benchmarks of the shader's own cost.
    bool drawOffscreen(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail);

    // Byte size and member offsets of a uniform block as the linked program reports them (-1 when unknown).
    int uniformBlockSize(const char* blockName) const;
    int uniformOffset(const char* qualifiedMemberName) const;

    bool programReady() const { return linked_; }

    // Overlay windows between glows: kept mapped showing nothing (`parkWindow`) while the device lives, then
    // unmapped and without a context for the devices that follow. A window that `fits` is handed back for reuse
    // (the device's own first, then those of earlier devices); a kept window beyond the few held is ended at once.
    static constexpr std::size_t kSpareWindows = 6;
    std::unique_ptr<QWindow> takeSpareWindow(const std::function<bool(const QWindow&)>& fits);
    void keepSpareWindow(std::unique_ptr<QWindow> window);
    std::size_t spareWindowCount() const { return spareWindows_.size(); }

    // Whether the screen edge's soft layer is drawn at a reduced resolution and scaled up (the default), or the
    // whole wash at full resolution (the reference picture for tests and benchmarks).
    void setSoftLayerScaling(bool on) { softLayers_ = on; }
    QOpenGLContext* context() const { return ctx_.get(); }

    // A window's context (`OverlayQWindow::context`), ended with the window.
    using WindowContext = GlWindowContext;
    void releaseWindowContext(WindowContext& windowContext) override;

private:
    GlDevice() = default;
    bool makeCurrentOffscreen();
    // Makes a context current on the window (its own, else the device's) and draws with its state from then on.
    bool makeCurrentOn(QWindow& window);
    static void deleteDrawState(QOpenGLContext& context, GlDrawState& state);
    struct DrawnArea {
        std::vector<QRect> rects; // origin bottom left; empty: the frame may light any pixel
        bool innerSkipped = false;
        std::vector<QRect> band; // the screen edge's whole band; empty for other kinds or a band that covers all
        bool failed = false;     // its program could not be linked: nothing was drawn
        // What the X server is to draw of the screen edge's soft layer (origin top left), before the rectangles
        // above are sent; empty when OpenGL drew all of it.
        std::vector<QRect> serverRects;
    };
    // Draws one frame into the bound framebuffer. Answers the rectangles outside which the frame left the target
    // as it was (transparent where a glow never draws). With `outerOnly`, a screen edge drawn at a reduced
    // resolution draws only the part near the edge and keeps the target's inner part of the band.
    // With `clearOnly`, the target is cleared only there (the rest already holds a transparent picture).
    // With `server`, a screen edge drawn at a reduced resolution hands its soft layer to the X server to be scaled up
    // beyond the rim (`DrawnArea::serverRects`), and draws only the rim: the caller sends that, and must not swap.
    DrawnArea drawBound(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                        float windowAlpha, bool outerOnly = false, const std::optional<QRect>& clearOnly = {},
                        XServerPresent* server = nullptr);
    bool presentPointerFrame(QWindow& window, QSize px, const AuraLayout::Uniforms& uniforms,
                             const PointerTrailBuffer& trail, float windowAlpha, bool partial);
    enum class Scaled { no, byOpenGL, byServer };
    Scaled drawBezelScaled(QSize sizePx, const AuraLayout::Uniforms& uniforms, float windowAlpha, bool outerOnly,
                           XServerPresent* server, std::vector<QRect>* serverRects);
    // Reads the finished soft layer back and hands the X server the part of it that the window rectangles `into`
    // (origin bottom left) read. Answers those rectangles with the origin at the top left, or nothing when it could
    // not.
    std::vector<QRect> softLayerToServer(XServerPresent& server, QSize sizePx, QSize soft, QVector2D step, float rx,
                                         float ry, const std::vector<QRect>& into);
    // Reads the rectangle (origin bottom left) of the bound read buffer into `upright_`, its top row first. Answers
    // false when the driver could not.
    bool readUpright(const QRect& r);
    // Reads the rectangles (origin bottom left) of the bound framebuffer back and puts them into the window.
    void putOnServer(XServerPresent& server, int heightPx, const std::vector<QRect>& rects);
    // The X server's drawing for this window's frames of `sizePx` pixels, made when first needed; none where it
    // cannot be used.
    XServerPresent* serverPresentFor(OverlayQWindow& window, QSize sizePx);
    // Sends what was asked of the X server now, or at the end of the frames begun (`beginFrames`).
    void sendToServer(XServerPresent& server);
    bool ensureSoftTarget(QSize size);
    // Links one program in the current context (once; a failure is kept).
    std::optional<std::string> linkOne(std::size_t k);
    // The program, linked on its first use; false (logged once) when it cannot be.
    bool programFor(std::size_t k);
    QOpenGLExtraFunctions* gl() const;

    std::vector<std::unique_ptr<QWindow>> spareWindows_;
    std::unique_ptr<QOpenGLContext> ctx_;
    std::unique_ptr<QOffscreenSurface> surface_;
    // One program per kind of surface, all from the same source text: the look is fixed at compile time.
    // and the screen edge's two reduced-resolution passes.
    std::array<std::unique_ptr<QOpenGLShaderProgram>, 7> programs_;
    std::array<int, 7> alphaLocations_{-1, -1, -1, -1, -1, -1, -1};
    std::array<bool, 7> programFailed_{};
    std::array<bool, 7> programLogged_{};
    // The screen edge's soft layer: 8-bit textures a fraction of the window's size, scaled up bilinearly.
    int softMapLocation_ = -1;
    std::array<int, 2> softStepLocations_{-1, -1};
    bool softLayers_ = true;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::string source_;
    std::uint64_t contextID_ = 0;
    // The device's own context's state (offscreen drawing), and the one in use for the frame being drawn.
    GlDrawState own_;
    GlDrawState* current_ = &own_;
    unsigned ubo_[2] = {0, 0};
    bool compiled_ = false;
    bool linked_ = false;
    // Whether the driver draws on the processor: only then does the X server scale the edge's soft layer up (a GPU
    // does it for next to nothing, and reading its pictures back would hold it up).
    bool softwareRenderer_ = false;
    // Pixels read back, the bottom row first, and turned the right way up for the X server.
    std::vector<std::uint32_t> readBack_, upright_;
    // The soft layer's finished pixels as far as they were read back, the top row first.
    std::vector<std::uint32_t> softUpright_;
    // Whether a window is drawn with the device's own context (`GlWindowContext::lentByDevice`).
    bool contextLent_ = false;
    // Frames begun and not yet ended, and whether requests to the X server wait for their end. All overlays share the
    // application's display connection, so one flush sends every window's frame.
    int framesOpen_ = 0;
    bool serverUnsent_ = false;
};

} // namespace vo
