#pragma once
#include "engine/render/GpuDevice.h"
#include "platform/XServerPresent.h"

#include <QOpenGLContext>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vo {

// What one OpenGL context draws with that a share group does not share: its vertex array and the screen edge's
// soft layer (a framebuffer and the textures sized to its window).
struct GlDrawState {
    QOpenGLContext* context = nullptr;
    unsigned vao = 0;
    unsigned softTextures[3] = {0, 0, 0}; // values, envelope, finished pixels
    unsigned softFramebuffer = 0;
    QSize softSize;
};

// A window's context, made in the device's share group on the window's first frame; ended with the window.
// Nothing when the window is drawn with the device's own context: the first window the device draws (the device
// makes no frame of its own, so its context stays bound to that window), or any window the driver gave no context.
struct GlWindowContext {
    std::unique_ptr<QOpenGLContext> context;
    GlDrawState state;
    bool failed = false;
    bool lentByDevice = false;
};

// A frame asked for while the window was still being mapped.
struct DeferredFrame {
    AuraLayout::Uniforms uniforms;
    PointerTrailBuffer trail;
    float alpha = 0;
    std::function<void()> onPresented;
};

// What an overlay's X window asks of the device that draws it.
class OverlaySurfacePainter {
public:
    // Draws one frame into an exposed window and presents it. Answers whether the swap was made.
    virtual bool presentFrame(QWindow& window, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                              float windowAlpha) = 0;
    // Presents a fully transparent frame.
    virtual bool clearWindow(QWindow& window) = 0;
    virtual void releaseWindowContext(GlWindowContext& windowContext) = 0;

protected:
    ~OverlaySurfacePainter() = default;
};

// The X window of one overlay, and what the GL device remembers about what it shows: the device draws into it and
// decides from these fields what a frame must clear, draw and send.
class OverlayQWindow final : public QWindow {
public:
    // The device makes and keeps its windows; one it lets go of leaves its windows without a device.
    explicit OverlayQWindow(OverlaySurfacePainter* device) : device_(device) {}
    ~OverlayQWindow() override;
    // What a window reused for another glow must forget: it is shown afresh.
    void forgetFrames();
    // The device that draws it: a window kept after its device was let go of is taken on by the next device.
    void setDevice(OverlaySurfacePainter* device) { device_ = device; }

    bool drawnOnce = false;
    std::optional<DeferredFrame> deferred;
    // A whole frame of this size was swapped in since the window was last exposed, or the screen edge's whole band
    // was sent with the window shaped to it: the parts a frame leaves transparent are transparent (or not shown) on
    // screen too.
    bool wholeFrameShown = false;
    QSize wholeFrameSize;
    // The last frame reached the window by a copy, not a swap: the back buffer still holds it.
    bool backBufferKept = false;
    // When the screen edge's inner part was last drawn: glow time and window alpha.
    float innerTime = -1;
    float innerAlpha = -1;
    // The pointer ribbon's pixels on screen (window pixels, origin bottom left; empty: none): the next frame clears
    // and sends only them and its own.
    QRect litArea;
    // The window's shape (window pixels, origin bottom left): the screen edge's band, or the part of the window
    // the pointer ribbon lights. The X server and the compositor leave the rest alone.
    std::vector<QRect> shape;
    // What is on screen is a transparent frame (presented since the window was last exposed): a frame that shows
    // nothing need not be sent again.
    bool showsNothing = false;
    // The window's own context: it stays bound to this window's drawable.
    GlWindowContext context;
    // Sends the screen edge's frames through the X server once the band is sent piece by piece, on a software
    // OpenGL driver; made for the first such frame of a glow, let go of when the window is parked. None where the
    // display cannot: OpenGL then draws and sends all of it.
    std::unique_ptr<XServerPresent> serverPresent;
    bool serverPresentUnavailable = false;

protected:
    // The first expose puts up the latest frame the glow asked for while the window was being mapped (it would
    // otherwise wait for the next frame of the glow's timer), or else a transparent one: a freshly mapped window
    // never shows stale or black content.
    void exposeEvent(QExposeEvent* event) override;

private:
    OverlaySurfacePainter* device_;
};

// An overlay the GL device draws into: it hands over its X window, and keeps it above other windows.
class GlDrawnOverlay {
public:
    virtual OverlayQWindow* qwindow() const = 0;
    virtual void keepOnTop() = 0;

protected:
    ~GlDrawnOverlay() = default;
};

} // namespace vo
