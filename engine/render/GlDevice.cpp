#include "engine/render/GlDevice.h"

#include "platform/OverlayWindowHints.h"

#include <QElapsedTimer>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace vo {
namespace {

constexpr const char* kVersionLine = "#version 330 core\n";

// Index of a kind's program: the order of MetalAuraLayout::UniformMode.
constexpr const char* kKindDefines[4] = {"VO_KIND_NOTCH", "VO_KIND_BEZEL", "VO_KIND_POINTER", "VO_KIND_WINDOW"};

std::size_t kindIndex(float notchScale) { return static_cast<std::size_t>(MetalAuraLayout::uniformMode(notchScale)); }

std::string stageSource(std::string_view source, bool vertex, const char* kindDefine) {
    std::string text = kVersionLine;
    text += vertex ? "#define VO_VERTEX_STAGE 1\n" : "#define VO_FRAGMENT_STAGE 1\n";
    text += std::string("#define ") + kindDefine + " 1\n";
    text.append(source.data(), source.size());
    text += vertex ? "\nvoid main() { causticVertex(); }\n" : "\nvoid main() { causticFragment(); }\n";
    return text;
}

std::string trimmedLog(const QString& log) {
    std::string s = log.trimmed().toStdString();
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s.empty() ? std::string("unknown error") : s;
}

// Qt places windows with a top-left origin; the engine's frames have theirs at the bottom left of the primary
// screen.
QRect qtGeometry(const QRectF& frame) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double h = primary ? primary->geometry().height() : frame.height();
    return flipVertically(frame, h).toAlignedRect();
}

// A frame asked for while the window was still being mapped.
struct DeferredFrame {
    MetalAuraLayout::Uniforms uniforms;
    PointerTrailBuffer trail;
    float alpha = 0;
    std::function<void()> onPresented;
};

class OverlayQWindow final : public QWindow {
public:
    explicit OverlayQWindow(std::shared_ptr<GlDevice> device) : device_(std::move(device)) {}
    bool drawnOnce = false;
    std::optional<DeferredFrame> deferred;

protected:
    // The first expose puts up the latest frame the glow asked for while the window was being mapped (it would
    // otherwise wait for the next frame of the glow's timer), or else a transparent one: a freshly mapped window
    // never shows stale or black content.
    void exposeEvent(QExposeEvent* event) override {
        QWindow::exposeEvent(event);
        if (!isExposed() || drawnOnce || !device_) return;
        if (deferred) {
            DeferredFrame frame = std::move(*deferred);
            deferred.reset();
            drawnOnce = device_->presentFrame(*this, frame.uniforms, frame.trail, frame.alpha);
            if (drawnOnce && frame.onPresented) frame.onPresented();
        }
        if (!drawnOnce) drawnOnce = device_->clearWindow(*this);
    }

private:
    std::shared_ptr<GlDevice> device_;
};

class GlOverlayWindow final : public OverlayWindow {
public:
    GlOverlayWindow(std::shared_ptr<GlDevice> device, const OverlaySpec& overlaySpec)
        : overlaySpec_(overlaySpec), window_(std::make_unique<OverlayQWindow>(std::move(device))) {
        window_->setSurfaceType(QSurface::OpenGLSurface);
        window_->setFormat(GlDevice::surfaceFormat());
        Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                                Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
        // The status level (bezel, notch, pointer) bypasses the window manager; the window halo's floating level
        // stays managed, above normal windows.
        if (overlaySpec.level >= 25)
            flags |= Qt::X11BypassWindowManagerHint;
        else
            flags |= Qt::Tool;
        window_->setFlags(flags);
        window_->setTitle(QString::fromStdString(overlaySpec.title));
        window_->setObjectName(QString::fromStdString(overlaySpec.title));
        window_->setGeometry(qtGeometry(overlaySpec.frame));
        // A managed overlay (the window halo) would otherwise belong to one virtual desktop and be unmapped when
        // the user switches to another; the bypassing ones get the same hints for window managers that look.
        window_->create();
        markOverlayWindowSticky(static_cast<std::uint64_t>(window_->winId()));
        window_->show();
    }
    ~GlOverlayWindow() override { close(); }

    std::uint64_t number() const override { return window_ ? static_cast<std::uint64_t>(window_->winId()) : 0; }
    QRectF frame() const override { return overlaySpec_.frame; }
    std::string title() const override { return overlaySpec_.title; }
    int level() const override { return overlaySpec_.level; }
    double alpha() const override { return alpha_; }
    void setAlpha(double alpha) override { alpha_ = alpha; }
    QSizeF drawableSizePx() const override {
        if (!window_) return {};
        const double dpr = window_->devicePixelRatio();
        return QSizeF(window_->width() * dpr, window_->height() * dpr);
    }
    bool isExposed() const override { return window_ && window_->isExposed(); }
    bool isClosed() const override { return !window_; }
    void close() override {
        if (!window_) return;
        alpha_ = 0;
        window_->hide();
        window_->destroy();
        window_.reset();
    }
    OverlayQWindow* qwindow() const { return window_.get(); }

    // Windows outside the window manager's care are not kept above by it: a window the user raises would cover
    // the glow. Re-raise now and then (a single cheap request), not on every frame.
    void keepOnTop() {
        if (!window_ || overlaySpec_.level < 25) return;
        if (raiseTimer_.isValid() && raiseTimer_.elapsed() < 250) return;
        window_->raise();
        raiseTimer_.start();
    }

private:
    QElapsedTimer raiseTimer_;
    OverlaySpec overlaySpec_;
    std::unique_ptr<OverlayQWindow> window_;
    double alpha_ = 0;
};

} // namespace

GlDevice::~GlDevice() {
    if (!qGuiApp) {
        // Process exit after the application object: the window system is gone, so the GL objects cannot be
        // released properly. Leave them to the process's end rather than touch a dead platform.
        (void)ctx_.release();
        (void)surface_.release();
        for (auto& p : programs_) (void)p.release();
        (void)fbo_.release();
        return;
    }
    if (ctx_ && surface_ && ctx_->makeCurrent(surface_.get())) {
        auto* f = ctx_->extraFunctions();
        if (vao_) f->glDeleteVertexArrays(1, &vao_);
        if (ubo_[0]) f->glDeleteBuffers(2, ubo_);
        fbo_.reset();
        for (auto& p : programs_) p.reset();
        ctx_->doneCurrent();
    }
}

QSurfaceFormat GlDevice::surfaceFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(0);
    f.setStencilBufferSize(0);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setSwapInterval(0);
    return f;
}

namespace {

// The device every glow shares, and the reference that keeps it between glows until it is released.
std::weak_ptr<GlDevice>& sharedSlot() {
    static std::weak_ptr<GlDevice> slot;
    return slot;
}
std::shared_ptr<GlDevice>& sharedKeep() {
    static std::shared_ptr<GlDevice> keep;
    return keep;
}

} // namespace

void GlDevice::releaseShared() { sharedKeep().reset(); }

bool GlDevice::sharedExists() { return !sharedSlot().expired(); }

std::shared_ptr<GlDevice> GlDevice::shared() {
    std::weak_ptr<GlDevice>& slot = sharedSlot();
    std::shared_ptr<GlDevice>& keep = sharedKeep();
    if (auto existing = slot.lock()) {
        keep = existing;
        return existing;
    }
    if (!qGuiApp) return nullptr;

    std::shared_ptr<GlDevice> device(new GlDevice());
    device->ctx_ = std::make_unique<QOpenGLContext>();
    device->ctx_->setFormat(surfaceFormat());
    if (!device->ctx_->create() || !device->ctx_->isValid()) return nullptr;
    const QSurfaceFormat got = device->ctx_->format();
    if (got.renderableType() != QSurfaceFormat::OpenGL || got.version() < qMakePair(3, 3)) return nullptr;
    device->surface_ = std::make_unique<QOffscreenSurface>();
    device->surface_->setFormat(surfaceFormat());
    device->surface_->create();
    if (!device->surface_->isValid() || !device->makeCurrentOffscreen()) return nullptr;

    const auto* renderer = reinterpret_cast<const char*>(device->ctx_->functions()->glGetString(GL_RENDERER));
    const auto* vendor = reinterpret_cast<const char*>(device->ctx_->functions()->glGetString(GL_VENDOR));
    const std::string identity = std::string(vendor ? vendor : "") + "/" + (renderer ? renderer : "");
    device->registryID_ = std::hash<std::string>{}(identity) | 1u; // never 0
    slot = device;
    keep = device;
    return device;
}

bool GlDevice::makeCurrentOffscreen() { return ctx_ && surface_ && ctx_->makeCurrent(surface_.get()); }

bool GlDevice::createQueue() {
    if (vao_) return true;
    if (!makeCurrentOffscreen()) return false;
    auto* f = ctx_->extraFunctions();
    f->glGenVertexArrays(1, &vao_);
    f->glGenBuffers(2, ubo_);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[0]);
    f->glBufferData(GL_UNIFORM_BUFFER, MetalAuraLayout::uniformsByteCount, nullptr, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[1]);
    f->glBufferData(GL_UNIFORM_BUFFER, MetalAuraLayout::pointerTrailByteCount, nullptr, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    return vao_ != 0 && ubo_[0] != 0 && ubo_[1] != 0;
}

std::optional<std::string> GlDevice::compileLibrary(std::string_view source) {
    if (!makeCurrentOffscreen()) return std::string("the OpenGL context could not be made current");
    source_.assign(source.data(), source.size());
    compiled_ = linked_ = false;
    for (std::size_t k = 0; k < programs_.size(); ++k) {
        programs_[k] = std::make_unique<QOpenGLShaderProgram>();
        const std::string vs = stageSource(source, true, kKindDefines[k]);
        const std::string fs = stageSource(source, false, kKindDefines[k]);
        if (!programs_[k]->addShaderFromSourceCode(QOpenGLShader::Vertex, vs.c_str()))
            return "vertex stage: " + trimmedLog(programs_[k]->log());
        if (!programs_[k]->addShaderFromSourceCode(QOpenGLShader::Fragment, fs.c_str()))
            return "fragment stage: " + trimmedLog(programs_[k]->log());
    }
    compiled_ = true;
    return std::nullopt;
}

bool GlDevice::hasFunction(std::string_view name) const {
    return compiled_ && source_.find(std::string(name) + "(") != std::string::npos;
}

std::optional<std::string> GlDevice::makePipeline(int pixelFormat) {
    if (pixelFormat != MetalBorderAura::pixelFormatBGRA8Unorm)
        return std::string("extended dynamic range is not available on this platform");
    if (linked_) return std::nullopt;
    if (!compiled_) return std::string("the program was not compiled");
    if (!makeCurrentOffscreen()) return std::string("the OpenGL context could not be made current");
    auto* f = ctx_->extraFunctions();
    for (std::size_t k = 0; k < programs_.size(); ++k) {
        QOpenGLShaderProgram& program = *programs_[k];
        if (!program.link()) return trimmedLog(program.log());
        const GLuint id = program.programId();
        const GLuint blocks[2] = {f->glGetUniformBlockIndex(id, "Uniforms"),
                                  f->glGetUniformBlockIndex(id, "PointerTrail")};
        // A look that never reads the trail may have it optimised away; the uniform block must be there.
        if (blocks[0] == GL_INVALID_INDEX) return std::string("uniform block missing");
        f->glUniformBlockBinding(id, blocks[0], 0);
        if (blocks[1] != GL_INVALID_INDEX) f->glUniformBlockBinding(id, blocks[1], 1);
        alphaLocations_[k] = program.uniformLocation("windowAlpha");
    }
    if (uniformBlockSize("Uniforms") != int(MetalAuraLayout::uniformsByteCount) ||
        uniformBlockSize("PointerTrail") != int(MetalAuraLayout::pointerTrailByteCount))
        return std::string("uniform block sizes differ from the 192- and 416-byte layout");
    linked_ = true;
    return std::nullopt;
}

// The pointer ribbon's program reads both blocks, so it reports both layouts.
int GlDevice::uniformBlockSize(const char* blockName) const {
    const auto& program = programs_[static_cast<std::size_t>(MetalAuraLayout::UniformMode::pointer)];
    if (!program || !ctx_) return -1;
    auto* f = ctx_->extraFunctions();
    const GLuint index = f->glGetUniformBlockIndex(program->programId(), blockName);
    if (index == GL_INVALID_INDEX) return -1;
    GLint size = -1;
    f->glGetActiveUniformBlockiv(program->programId(), index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    return size;
}

int GlDevice::uniformOffset(const char* qualifiedMemberName) const {
    const auto& program = programs_[static_cast<std::size_t>(MetalAuraLayout::UniformMode::pointer)];
    if (!program || !ctx_) return -1;
    auto* f = ctx_->extraFunctions();
    GLuint index = GL_INVALID_INDEX;
    f->glGetUniformIndices(program->programId(), 1, &qualifiedMemberName, &index);
    if (index == GL_INVALID_INDEX) return -1;
    GLint offset = -1;
    f->glGetActiveUniformsiv(program->programId(), 1, &index, GL_UNIFORM_OFFSET, &offset);
    return offset;
}

void GlDevice::drawBound(QSize sizePx, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                         float windowAlpha) {
    auto* f = ctx_->extraFunctions();
    f->glViewport(0, 0, sizePx.width(), sizePx.height());
    f->glDisable(GL_BLEND);
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_SCISSOR_TEST);
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT);
    const std::size_t kind = kindIndex(uniforms.notchScale);
    programs_[kind]->bind();
    f->glUniform1f(alphaLocations_[kind], windowAlpha);
    // Orphan and refill: the driver never waits for a previous draw that still reads the old contents.
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[0]);
    f->glBufferData(GL_UNIFORM_BUFFER, MetalAuraLayout::uniformsByteCount, &uniforms, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[1]);
    f->glBufferData(GL_UNIFORM_BUFFER, MetalAuraLayout::pointerTrailByteCount, &trail, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    f->glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo_[0]);
    f->glBindBufferBase(GL_UNIFORM_BUFFER, 1, ubo_[1]);
    // The pointer ribbon's program discards every pixel outside the trail's bounds (or all of them without a
    // trail). A software rasteriser still runs the program for each of the window's pixels, so the draw is
    // limited to those bounds: the same picture, for a fraction of the cost of a full-screen pass.
    const bool pointer = kind == static_cast<std::size_t>(MetalAuraLayout::UniformMode::pointer);
    if (pointer) {
        // The program's pixel is uv × resolution; the scissor counts viewport pixels.
        const float scale = std::max(-uniforms.notchScale, 1.0f);
        const float rx = uniforms.resolution[0], ry = uniforms.resolution[1];
        const float sx = rx > 0 ? float(sizePx.width()) / rx : 1.0f, sy = ry > 0 ? float(sizePx.height()) / ry : 1.0f;
        const bool any = trail.count > 0;
        const int x0 = any ? int(std::floor((trail.boundsMin[0] * scale + rx * 0.5f) * sx)) - 2 : 0;
        const int y0 = any ? int(std::floor((trail.boundsMin[1] * scale + ry * 0.5f) * sy)) - 2 : 0;
        const int x1 = any ? int(std::ceil((trail.boundsMax[0] * scale + rx * 0.5f) * sx)) + 2 : 0;
        const int y1 = any ? int(std::ceil((trail.boundsMax[1] * scale + ry * 0.5f) * sy)) + 2 : 0;
        f->glEnable(GL_SCISSOR_TEST);
        f->glScissor(std::max(x0, 0), std::max(y0, 0), std::max(x1 - std::max(x0, 0), 0),
                     std::max(y1 - std::max(y0, 0), 0));
    }
    f->glBindVertexArray(vao_);
    f->glDrawArrays(GL_TRIANGLES, 0, 3);
    f->glBindVertexArray(0);
    if (pointer) f->glDisable(GL_SCISSOR_TEST);
}

bool GlDevice::encodeFrame(OverlayWindow& window, int /*pixelFormat*/, const MetalAuraLayout::Uniforms& uniforms,
                           const PointerTrailBuffer& trail) {
    auto* gl = dynamic_cast<GlOverlayWindow*>(&window);
    if (!gl || !linked_ || !vao_) return false;
    OverlayQWindow* w = gl->qwindow();
    if (!w || !w->isExposed()) return false;
    if (!presentFrame(*w, uniforms, trail, static_cast<float>(window.alpha()))) return false;
    // This frame supersedes one kept from before the window was exposed, and the window must not be cleared.
    w->deferred.reset();
    w->drawnOnce = true;
    gl->keepOnTop();
    return true;
}

bool GlDevice::deferFrame(OverlayWindow& window, int /*pixelFormat*/, const MetalAuraLayout::Uniforms& uniforms,
                          const PointerTrailBuffer& trail, double alpha, std::function<void()> onPresented) {
    auto* gl = dynamic_cast<GlOverlayWindow*>(&window);
    OverlayQWindow* w = gl ? gl->qwindow() : nullptr;
    if (!w || w->drawnOnce || !linked_ || !vao_) return false;
    w->deferred = DeferredFrame{uniforms, trail, static_cast<float>(alpha), std::move(onPresented)};
    return true;
}

bool GlDevice::isClearFrame(const MetalAuraLayout::Uniforms& uniforms) {
    using MetalAuraLayout::UniformMode;
    const UniformMode kind = MetalAuraLayout::uniformMode(uniforms.notchScale);
    return uniforms.time <= 0.0f && uniforms.greenlightTime < 0.0f && uniforms.motionStyle != 3 &&
           kind != UniformMode::notch;
}

bool GlDevice::presentFrame(QWindow& window, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                            float windowAlpha) {
    if (!linked_ || !vao_ || !window.isExposed()) return false;
    if (isClearFrame(uniforms)) return clearWindow(window);
    if (!ctx_->makeCurrent(&window)) return false;
    const double dpr = window.devicePixelRatio();
    const QSize px(qMax(1, qRound(window.width() * dpr)), qMax(1, qRound(window.height() * dpr)));
    ctx_->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, ctx_->defaultFramebufferObject());
    drawBound(px, uniforms, trail, windowAlpha);
    ctx_->swapBuffers(&window);
    return true;
}

bool GlDevice::clearWindow(QWindow& window) {
    if (!ctx_ || !window.isExposed() || !ctx_->makeCurrent(&window)) return false;
    auto* f = ctx_->extraFunctions();
    f->glBindFramebuffer(GL_FRAMEBUFFER, ctx_->defaultFramebufferObject());
    const double dpr = window.devicePixelRatio();
    f->glViewport(0, 0, qRound(window.width() * dpr), qRound(window.height() * dpr));
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT);
    ctx_->swapBuffers(&window);
    return true;
}

bool GlDevice::drawOffscreen(QSize sizePx, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail) {
    if (!linked_ || !vao_ || sizePx.isEmpty() || !makeCurrentOffscreen()) return false;
    if (!fbo_ || fbo_->size() != sizePx) {
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(GL_RGBA8);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(sizePx, format);
    }
    if (!fbo_->isValid() || !fbo_->bind()) return false;
    drawBound(sizePx, uniforms, trail, 1.0f);
    ctx_->extraFunctions()->glFinish();
    fbo_->release();
    return true;
}

QImage GlDevice::renderImage(QSize sizePx, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                             float windowAlpha) {
    if (!linked_ || !vao_ || sizePx.isEmpty() || !makeCurrentOffscreen()) return {};
    if (!fbo_ || fbo_->size() != sizePx) {
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(GL_RGBA8);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(sizePx, format);
    }
    if (!fbo_->isValid() || !fbo_->bind()) return {};
    drawBound(sizePx, uniforms, trail, windowAlpha);
    QImage image(sizePx, QImage::Format_RGBA8888_Premultiplied);
    auto* f = ctx_->extraFunctions();
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, sizePx.width(), sizePx.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    fbo_->release();
    return image.mirrored(false, true);
}

std::shared_ptr<OverlayWindow> GlOverlayWindowFactory::makeWindow(const OverlaySpec& overlaySpec) {
    if (!device_) return nullptr;
    return std::make_shared<GlOverlayWindow>(device_, overlaySpec);
}

} // namespace vo
