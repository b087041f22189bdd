#include "engine/render/GlDevice.h"

#include "engine/PulseLog.h"
#include "engine/render/GlDrawAreas.h"

#include "platform/MemoryRelease.h"
#include "platform/GlxSubBufferPresent.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QRegion>
#include <QVector2D>
#include <QVector4D>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace vo {

using gldraw::EdgeBand;
using gldraw::edgeBand;
using gldraw::fromTop;
using gldraw::kInnerDepth;
using gldraw::pointerArea;
using gldraw::rimArea;
using gldraw::ring;
using gldraw::scaledBand;

namespace {

constexpr const char* kVersionLine = "#version 330 core\n";

// The programs: one per kind of surface, in the order of AuraLayout::UniformMode, then the screen edge's
// passes at a reduced resolution: its soft layer, the composite near the edge that scales it up and adds the
// rim, and the plain scaling up of the finished soft layer farther in. This device draws standard range only
// (`linkProgram` refuses the extended-range format), so the looks that take it from the uniform block are
// compiled without it; the window halo keeps it, as its block also codes the halo's visibility there. The
// reduced-resolution passes serve notchless screens only (see `drawBezelScaled`).
constexpr std::size_t kBezelSoftLayer = 4;
constexpr std::size_t kBezelComposite = 5;
constexpr std::size_t kBezelScaleUp = 6;
constexpr std::size_t kProgramCount = 7;
#define VO_SDR "#define VO_STANDARD_RANGE 1\n"
#define VO_PLAIN_EDGE "#define VO_KIND_BEZEL 1\n" VO_SDR "#define VO_NOTCHLESS 1\n"
constexpr const char* kProgramDefines[kProgramCount] = {"#define VO_KIND_NOTCH 1\n" VO_SDR,
                                                        "#define VO_KIND_BEZEL 1\n" VO_SDR,
                                                        "#define VO_KIND_POINTER 1\n" VO_SDR,
                                                        "#define VO_KIND_WINDOW 1\n",
                                                        VO_PLAIN_EDGE "#define VO_BEZEL_SOFT_LAYER 1\n",
                                                        VO_PLAIN_EDGE "#define VO_BEZEL_COMPOSITE 1\n",
                                                        "#define VO_KIND_BEZEL 1\n#define VO_BEZEL_SCALE_UP 1\n"};
#undef VO_PLAIN_EDGE
#undef VO_SDR

// The screen edge's soft layer is drawn at this fraction of the window's resolution in each direction. Its
// finest detail (the filaments) spans some 25 pixels, which bilinear scaling from every fourth pixel keeps.
constexpr int kSoftLayerDivisor = 4;

// Once it has faded in, the inner part of a held screen edge (see kInnerDepth) is drawn and sent again only
// about every 0.1 s of glow time (every third frame at 30 frames a second); the part nearer the edge, every frame.
constexpr float kInnerRefreshSeconds = 0.095f;
constexpr float kInnerSettledAfterSeconds = 0.45f;

std::size_t kindIndex(float notchScale) { return static_cast<std::size_t>(AuraLayout::uniformMode(notchScale)); }

std::string stageSource(std::string_view source, bool vertex, const char* defines) {
    std::string text = kVersionLine;
    text += vertex ? "#define VO_VERTEX_STAGE 1\n" : "#define VO_FRAGMENT_STAGE 1\n";
    text += defines;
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

// Overlay windows whose device was let go of: unmapped and without a context, kept for the devices that follow.
std::vector<std::unique_ptr<QWindow>>& looseWindows() {
    static auto* windows = new std::vector<std::unique_ptr<QWindow>>();
    return *windows;
}

} // namespace

GlDevice::~GlDevice() {
    if (!qGuiApp) {
        // Process exit after the application object: the window system is gone, so the GL objects cannot be
        // released properly. Leave them to the process's end rather than touch a dead platform.
        for (auto& w : spareWindows_) (void)w.release();
        (void)ctx_.release();
        (void)surface_.release();
        for (auto& p : programs_) (void)p.release();
        (void)fbo_.release();
        return;
    }
    // The spare windows outlive the device. Without their contexts the driver frees their buffers, and unmapped
    // the X server and the compositor let go of their pictures: kept, they cost next to nothing, and the next
    // device shows them again instead of making new windows (each a request and an answer, and a visual looked up).
    for (auto& window : spareWindows_) {
        auto* overlay = dynamic_cast<OverlayQWindow*>(window.get());
        if (!overlay) continue;
        releaseWindowContext(overlay->context);
        overlay->hide();
        overlay->setDevice(nullptr);
        looseWindows().push_back(std::move(window));
    }
    spareWindows_.clear();
    while (looseWindows().size() > kSpareWindows) looseWindows().erase(looseWindows().begin());
    if (ctx_ && surface_ && ctx_->makeCurrent(surface_.get())) {
        auto* f = ctx_->extraFunctions();
        deleteDrawState(*ctx_, own_);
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

// The device every glow shares, and the reference that keeps it between glows until it is released. Never
// destroyed: a device still kept when the process ends is left to the process's end, as no GL work may run in
// an exit handler (the display may be gone, and a call into the driver may then wait for ever).
std::weak_ptr<GlDevice>& sharedSlot() {
    static auto* slot = new std::weak_ptr<GlDevice>();
    return *slot;
}
std::shared_ptr<GlDevice>& sharedKeep() {
    static auto* keep = new std::shared_ptr<GlDevice>();
    return *keep;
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
    device->own_.context = device->ctx_.get();
    const QSurfaceFormat got = device->ctx_->format();
    if (got.renderableType() != QSurfaceFormat::OpenGL || got.version() < qMakePair(3, 3)) return nullptr;
    device->surface_ = std::make_unique<QOffscreenSurface>();
    device->surface_->setFormat(surfaceFormat());
    device->surface_->create();
    if (!device->surface_->isValid() || !device->makeCurrentOffscreen()) return nullptr;

    const auto* renderer = reinterpret_cast<const char*>(device->ctx_->functions()->glGetString(GL_RENDERER));
    const auto* vendor = reinterpret_cast<const char*>(device->ctx_->functions()->glGetString(GL_VENDOR));
    const std::string identity = std::string(vendor ? vendor : "") + "/" + (renderer ? renderer : "");
    device->contextID_ = std::hash<std::string>{}(identity) | 1u; // never 0
    const std::string name = renderer ? renderer : "";
    device->softwareRenderer_ = name.find("llvmpipe") != std::string::npos ||
                                name.find("softpipe") != std::string::npos || name.find("swrast") != std::string::npos;
    slot = device;
    keep = device;
    return device;
}

std::unique_ptr<QWindow> GlDevice::takeSpareWindow(const std::function<bool(const QWindow&)>& fits) {
    for (auto* list : {&spareWindows_, &looseWindows()}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (!fits(**it)) continue;
            std::unique_ptr<QWindow> window = std::move(*it);
            list->erase(it);
            // A window an earlier device left is drawn by this one from now on.
            if (auto* overlay = dynamic_cast<OverlayQWindow*>(window.get())) overlay->setDevice(this);
            return window;
        }
    }
    return nullptr;
}

void GlDevice::keepSpareWindow(std::unique_ptr<QWindow> window) {
    if (!window) return;
    spareWindows_.push_back(std::move(window));
    // The oldest goes first once there are more than a glow on every screen needs.
    while (spareWindows_.size() > kSpareWindows) spareWindows_.erase(spareWindows_.begin());
}

bool GlDevice::makeCurrentOffscreen() {
    current_ = &own_;
    return ctx_ && surface_ && ctx_->makeCurrent(surface_.get());
}

QOpenGLExtraFunctions* GlDevice::gl() const { return current_->context->extraFunctions(); }

bool GlDevice::makeCurrentOn(QWindow& window) {
    auto* overlay = dynamic_cast<OverlayQWindow*>(&window);
    WindowContext* own = overlay ? &overlay->context : nullptr;
    // The first window drawn takes the device's own context: one context fewer to make before the first frame of a
    // glow after a quiet spell (the driver also builds its code for drawing once per context, and keeps a pool of
    // threads for each).
    if (own && !own->context && !own->failed && !own->lentByDevice) {
        if (!contextLent_) {
            own->lentByDevice = contextLent_ = true;
        } else {
            auto context = std::make_unique<QOpenGLContext>();
            context->setFormat(surfaceFormat());
            context->setShareContext(ctx_.get());
            own->failed = !context->create() || context->shareContext() != ctx_.get();
            if (!own->failed) {
                own->context = std::move(context);
                own->state.context = own->context.get();
            }
        }
    }
    if (own && own->context && own->context->makeCurrent(&window)) {
        current_ = &own->state;
        if (!current_->vao) gl()->glGenVertexArrays(1, &current_->vao);
        return current_->vao != 0;
    }
    current_ = &own_;
    return ctx_->makeCurrent(&window);
}

void GlDevice::deleteDrawState(QOpenGLContext& context, GlDrawState& state) {
    auto* f = context.extraFunctions();
    if (state.vao) f->glDeleteVertexArrays(1, &state.vao);
    if (state.softFramebuffer) f->glDeleteFramebuffers(1, &state.softFramebuffer);
    if (state.softTextures[0]) f->glDeleteTextures(3, state.softTextures);
    state = GlDrawState{};
    state.context = &context;
}

void GlDevice::releaseWindowContext(WindowContext& windowContext) {
    if (current_ == &windowContext.state) current_ = &own_;
    if (windowContext.lentByDevice) {
        // The device's context goes on; it no longer draws into this window, whose drawable may be about to go.
        windowContext.lentByDevice = contextLent_ = false;
        if (ctx_ && QOpenGLContext::currentContext() == ctx_.get()) ctx_->doneCurrent();
    }
    if (!windowContext.context) return;
    if (!qGuiApp) {
        // The window system is gone: the context is left to the process's end, as the device's own is.
        (void)windowContext.context.release();
        return;
    }
    // The window's drawable may be gone already: its objects are deleted with the context current offscreen.
    if (surface_ && windowContext.context->makeCurrent(surface_.get())) {
        deleteDrawState(*windowContext.context, windowContext.state);
        windowContext.context->doneCurrent();
    }
    windowContext.context.reset();
    windowContext.state = GlDrawState{};
}

bool GlDevice::createContext() {
    if (own_.vao) return true;
    if (!makeCurrentOffscreen()) return false;
    auto* f = ctx_->extraFunctions();
    f->glGenVertexArrays(1, &own_.vao);
    f->glGenBuffers(2, ubo_);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[0]);
    f->glBufferData(GL_UNIFORM_BUFFER, AuraLayout::uniformsByteCount, nullptr, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[1]);
    f->glBufferData(GL_UNIFORM_BUFFER, AuraLayout::pointerTrailByteCount, nullptr, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    return own_.vao != 0 && ubo_[0] != 0 && ubo_[1] != 0;
}

std::optional<std::string> GlDevice::compileShaders(std::string_view source) {
    if (!makeCurrentOffscreen()) return std::string("the OpenGL context could not be made current");
    source_.assign(source.data(), source.size());
    compiled_ = linked_ = false;
    programFailed_.fill(false);
    programLogged_.fill(false);
    // The stages are compiled when the programs are linked, unless Qt's program cache on disk holds them linked
    // already for this driver: the renderer lets go of its context after a spell without glows, so a glow after a
    // quiet spell builds its programs again, and loading them takes about half as long as compiling them.
    for (std::size_t k = 0; k < programs_.size(); ++k) {
        programs_[k] = std::make_unique<QOpenGLShaderProgram>();
        const std::string vs = stageSource(source, true, kProgramDefines[k]);
        const std::string fs = stageSource(source, false, kProgramDefines[k]);
        if (!programs_[k]->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, vs.c_str()))
            return "vertex stage: " + trimmedLog(programs_[k]->log());
        if (!programs_[k]->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, fs.c_str()))
            return "fragment stage: " + trimmedLog(programs_[k]->log());
    }
    compiled_ = true;
    return std::nullopt;
}

bool GlDevice::hasFunction(std::string_view name) const {
    return compiled_ && source_.find(std::string(name) + "(") != std::string::npos;
}

std::optional<std::string> GlDevice::linkProgram(int pixelFormat) {
    if (pixelFormat != GlBorderAura::formatRGBA8)
        return std::string("extended dynamic range is not available on this platform");
    if (linked_) return std::nullopt;
    if (!compiled_) return std::string("the program was not compiled");
    if (!makeCurrentOffscreen()) return std::string("the OpenGL context could not be made current");
    // Only the programs of the usual glow are linked before its first frame: the screen edge's reduced-resolution
    // passes and the pointer ribbon (whose program also reports the uniform layouts checked below). The notch,
    // the window halo and the full-resolution edge are linked when first drawn: each link is a program loaded or
    // built for the driver, time that would otherwise stand before the edge's first light.
    for (const std::size_t k :
         {static_cast<std::size_t>(AuraLayout::UniformMode::pointer), kBezelSoftLayer, kBezelComposite, kBezelScaleUp})
        if (auto error = linkOne(k)) return error;
    if (uniformBlockSize("Uniforms") != int(AuraLayout::uniformsByteCount) ||
        uniformBlockSize("PointerTrail") != int(AuraLayout::pointerTrailByteCount))
        return std::string("uniform block sizes differ from the 192- and 416-byte layout");
    linked_ = true;
    return std::nullopt;
}

std::optional<std::string> GlDevice::linkOne(std::size_t k) {
    QOpenGLShaderProgram& program = *programs_[k];
    if (program.isLinked()) return std::nullopt;
    if (programFailed_[k]) return std::string("the program did not link");
    programFailed_[k] = true;
    auto* f = gl();
    if (!program.link()) return trimmedLog(program.log());
    const GLuint id = program.programId();
    const GLuint blocks[2] = {f->glGetUniformBlockIndex(id, "Uniforms"), f->glGetUniformBlockIndex(id, "PointerTrail")};
    // A look that never reads the trail may have it optimised away; the uniform block must be there (but for
    // the plain scaling up, which reads only its texture).
    if (blocks[0] == GL_INVALID_INDEX && k != kBezelScaleUp) return std::string("uniform block missing");
    if (blocks[0] != GL_INVALID_INDEX) f->glUniformBlockBinding(id, blocks[0], 0);
    if (blocks[1] != GL_INVALID_INDEX) f->glUniformBlockBinding(id, blocks[1], 1);
    alphaLocations_[k] = program.uniformLocation("windowAlpha");
    if (k == kBezelSoftLayer) {
        softStepLocations_[0] = program.uniformLocation("softStep");
        alphaLocations_[k] = program.uniformLocation("finishedAlpha");
    }
    if (k == kBezelComposite) softStepLocations_[1] = program.uniformLocation("softStep");
    if (k == kBezelScaleUp) softMapLocation_ = program.uniformLocation("softMap");
    if (k == kBezelComposite || k == kBezelScaleUp) {
        program.bind();
        program.setUniformValue(k == kBezelComposite ? "softLayer" : "finishedLayer", 0);
        if (k == kBezelComposite) program.setUniformValue("softEnvelope", 1);
        program.release();
    }
    programFailed_[k] = false;
    return std::nullopt;
}

bool GlDevice::programFor(std::size_t k) {
    if (!programs_[k]) return false;
    if (programs_[k]->isLinked()) return true;
    if (auto error = linkOne(k)) {
        if (!programLogged_[k]) PulseLog::log("glow: a program could not be linked: " + *error);
        programLogged_[k] = true;
        return false;
    }
    return true;
}

// The pointer ribbon's program reads both blocks, so it reports both layouts.
int GlDevice::uniformBlockSize(const char* blockName) const {
    const auto& program = programs_[static_cast<std::size_t>(AuraLayout::UniformMode::pointer)];
    if (!program || !ctx_) return -1;
    auto* f = ctx_->extraFunctions();
    const GLuint index = f->glGetUniformBlockIndex(program->programId(), blockName);
    if (index == GL_INVALID_INDEX) return -1;
    GLint size = -1;
    f->glGetActiveUniformBlockiv(program->programId(), index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    return size;
}

int GlDevice::uniformOffset(const char* qualifiedMemberName) const {
    const auto& program = programs_[static_cast<std::size_t>(AuraLayout::UniformMode::pointer)];
    if (!program || !ctx_) return -1;
    auto* f = ctx_->extraFunctions();
    GLuint index = GL_INVALID_INDEX;
    f->glGetUniformIndices(program->programId(), 1, &qualifiedMemberName, &index);
    if (index == GL_INVALID_INDEX) return -1;
    GLint offset = -1;
    f->glGetActiveUniformsiv(program->programId(), 1, &index, GL_UNIFORM_OFFSET, &offset);
    return offset;
}

namespace {

// The surface's one triangle, drawn once, or once per band rectangle when there is a band.
void drawTriangle(QOpenGLExtraFunctions* f, unsigned vao, const std::vector<QRect>& band) {
    f->glBindVertexArray(vao);
    if (band.empty()) {
        f->glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        f->glEnable(GL_SCISSOR_TEST);
        for (const QRect& r : band) {
            f->glScissor(r.x(), r.y(), r.width(), r.height());
            f->glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        f->glDisable(GL_SCISSOR_TEST);
    }
    f->glBindVertexArray(0);
}

} // namespace

bool GlDevice::ensureSoftTarget(QSize size) {
    auto* f = gl();
    GlDrawState& s = *current_;
    if (s.softFramebuffer && s.softSize == size) return true;
    if (!s.softTextures[0]) f->glGenTextures(3, s.softTextures);
    if (!s.softFramebuffer) f->glGenFramebuffers(1, &s.softFramebuffer);
    for (unsigned texture : s.softTextures) {
        f->glBindTexture(GL_TEXTURE_2D, texture);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    f->glBindTexture(GL_TEXTURE_2D, 0);
    f->glBindFramebuffer(GL_FRAMEBUFFER, s.softFramebuffer);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.softTextures[0], 0);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, s.softTextures[1], 0);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT2, GL_TEXTURE_2D, s.softTextures[2], 0);
    const GLenum buffers[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    f->glDrawBuffers(3, buffers);
    const bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    s.softSize = complete ? size : QSize();
    return complete;
}

// The screen edge in three passes: its soft layer at a reduced resolution into two textures (values, and
// finished pixels), then at full resolution the composite that adds the sharp rim near the edge, and the plain
// scaling up of the finished pixels farther in. Only for what the composite reproduces: a standard-range,
// notchless wash without the greenlight crest, on a band narrower than the drawable. Answers false (nothing
// drawn) otherwise.
GlDevice::Scaled GlDevice::drawBezelScaled(QSize sizePx, const AuraLayout::Uniforms& uniforms, float windowAlpha,
                                           bool outerOnly, XServerPresent* server, std::vector<QRect>* serverRects) {
    const bool notched = uniforms.notchRect[1] > 0 && uniforms.notchRect[2] > 0;
    const bool greenlight = uniforms.motionStyle == 3 || uniforms.greenlightTime >= 0;
    if (!softLayers_ || notched || greenlight || uniforms.edrHeadroom > 1) return Scaled::no;
    if (sizePx.width() < 2 * kSoftLayerDivisor || sizePx.height() < 2 * kSoftLayerDivisor) return Scaled::no;
    const EdgeBand band = edgeBand(sizePx, uniforms);
    if (band.depth == 0) return Scaled::no;
    // Samples every `kSoftLayerDivisor` pixels or a little closer, the first and last on the outermost pixels.
    const QSize soft((sizePx.width() - 2) / kSoftLayerDivisor + 2, (sizePx.height() - 2) / kSoftLayerDivisor + 2);
    const float rx = uniforms.resolution[0] > 0 ? uniforms.resolution[0] : float(sizePx.width());
    const float ry = uniforms.resolution[1] > 0 ? uniforms.resolution[1] : float(sizePx.height());
    const QVector2D step((rx - 1) / float(soft.width() - 1), (ry - 1) / float(soft.height() - 1));

    auto* f = gl();
    const GlDrawState& state = *current_;
    GLint target = 0;
    f->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!ensureSoftTarget(soft)) {
        f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        return Scaled::no;
    }
    // Drawing only the outer part leaves the inner part of the target as the last frame drew it.
    const int depth = outerOnly ? band.innerDepth : band.depth;
    const std::vector<QRect> drawn = ring(sizePx, 0, depth, band.topExtra);

    f->glBindFramebuffer(GL_FRAMEBUFFER, state.softFramebuffer);
    f->glViewport(0, 0, soft.width(), soft.height());
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT);
    programs_[kBezelSoftLayer]->bind();
    programs_[kBezelSoftLayer]->setUniformValue(softStepLocations_[0], step);
    f->glUniform1f(alphaLocations_[kBezelSoftLayer], windowAlpha);
    drawTriangle(f, state.vao, scaledBand(drawn, step, soft));

    // Farther in than the rim reaches, the finished soft layer is only scaled up: the X server can do that straight
    // into the window.
    const std::vector<QRect> rim = rimArea(sizePx, band);
    if (server && serverRects)
        *serverRects =
            softLayerToServer(*server, sizePx, soft, step, rx, ry, ring(sizePx, band.rimDepth, depth, band.topExtra));
    const bool byServer = serverRects && !serverRects->empty();

    f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    f->glViewport(0, 0, sizePx.width(), sizePx.height());
    if (byServer) {
        // Only the rim is drawn and sent, and the composite writes every pixel of it (it discards none near the edge
        // of a notchless band, and does not blend): nothing needs clearing first.
    } else if (outerOnly) {
        f->glEnable(GL_SCISSOR_TEST);
        for (const QRect& r : drawn) {
            f->glScissor(r.x(), r.y(), r.width(), r.height());
            f->glClear(GL_COLOR_BUFFER_BIT);
        }
        f->glDisable(GL_SCISSOR_TEST);
    } else {
        f->glClear(GL_COLOR_BUFFER_BIT);
    }

    // Farther in than the rim reaches: the finished soft layer, scaled up. uv → soft texture coordinates:
    // ((uv × resolution − 0.5) / step + 0.5) / size.
    const QVector4D map(rx / (step.x() * float(soft.width())), ry / (step.y() * float(soft.height())),
                        (0.5f - 0.5f / step.x()) / float(soft.width()),
                        (0.5f - 0.5f / step.y()) / float(soft.height()));
    f->glActiveTexture(GL_TEXTURE0);
    if (!byServer) {
        f->glBindTexture(GL_TEXTURE_2D, state.softTextures[2]);
        programs_[kBezelScaleUp]->bind();
        programs_[kBezelScaleUp]->setUniformValue(softMapLocation_, map);
        drawTriangle(f, state.vao, ring(sizePx, band.rimDepth, depth, band.topExtra));
    }

    // Near the edge, drawn over the above where they meet in the corners: the soft layer's values plus the rim.
    f->glBindTexture(GL_TEXTURE_2D, state.softTextures[0]);
    f->glActiveTexture(GL_TEXTURE1);
    f->glBindTexture(GL_TEXTURE_2D, state.softTextures[1]);
    f->glActiveTexture(GL_TEXTURE0);
    programs_[kBezelComposite]->bind();
    f->glUniform1f(alphaLocations_[kBezelComposite], windowAlpha);
    programs_[kBezelComposite]->setUniformValue(softStepLocations_[1], step);
    drawTriangle(f, state.vao, rim);
    f->glActiveTexture(GL_TEXTURE1);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    return byServer ? Scaled::byServer : Scaled::byOpenGL;
}

namespace {

bool isPointerKind(const AuraLayout::Uniforms& uniforms) {
    return AuraLayout::uniformMode(uniforms.notchScale) == AuraLayout::UniformMode::pointer;
}

// Gives the window this shape (rectangles with the origin at the bottom left; none: the whole window), unless it
// has it already: a new shape is a request to the X server and a repaint of the compositor.
void reshape(OverlayQWindow& window, const std::vector<QRect>& shape, int height) {
    if (window.shape == shape) return;
    window.shape = shape;
    QRegion region;
    for (const QRect& r : shape) region += QRect(r.x(), height - r.y() - r.height(), r.width(), r.height());
    window.setMask(region);
}

} // namespace

GlDevice::DrawnArea GlDevice::drawBound(QSize sizePx, const AuraLayout::Uniforms& uniforms,
                                        const PointerTrailBuffer& trail, float windowAlpha, bool outerOnly,
                                        const std::optional<QRect>& clearOnly, XServerPresent* server) {
    auto* f = gl();
    f->glDisable(GL_BLEND);
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_SCISSOR_TEST);
    // Orphan and refill: the driver never waits for a previous draw that still reads the old contents.
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[0]);
    f->glBufferData(GL_UNIFORM_BUFFER, AuraLayout::uniformsByteCount, &uniforms, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, ubo_[1]);
    f->glBufferData(GL_UNIFORM_BUFFER, AuraLayout::pointerTrailByteCount, &trail, GL_STREAM_DRAW);
    f->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    f->glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo_[0]);
    f->glBindBufferBase(GL_UNIFORM_BUFFER, 1, ubo_[1]);

    const std::size_t kind = kindIndex(uniforms.notchScale);
    const bool bezel = kind == static_cast<std::size_t>(AuraLayout::UniformMode::bezel);
    const EdgeBand band = bezel ? edgeBand(sizePx, uniforms) : EdgeBand{};
    const std::vector<QRect> bandArea = ring(sizePx, 0, band.depth, band.topExtra);
    if (bezel) {
        std::vector<QRect> serverRects;
        switch (drawBezelScaled(sizePx, uniforms, windowAlpha, outerOnly, server, &serverRects)) {
        case Scaled::byServer:
            return DrawnArea{rimArea(sizePx, band), outerOnly, bandArea, false, std::move(serverRects)};
        case Scaled::byOpenGL:
            return outerOnly ? DrawnArea{ring(sizePx, 0, band.innerDepth, band.topExtra), true, bandArea, false, {}}
                             : DrawnArea{bandArea, false, bandArea, false, {}};
        case Scaled::no: break;
        }
    }

    if (!programFor(kind)) return {{}, false, {}, true, {}};
    f->glViewport(0, 0, sizePx.width(), sizePx.height());
    f->glClearColor(0, 0, 0, 0);
    if (clearOnly) {
        // The rest of the target already holds a transparent picture.
        if (!clearOnly->isEmpty()) {
            f->glEnable(GL_SCISSOR_TEST);
            f->glScissor(clearOnly->x(), clearOnly->y(), clearOnly->width(), clearOnly->height());
            f->glClear(GL_COLOR_BUFFER_BIT);
            f->glDisable(GL_SCISSOR_TEST);
        }
    } else {
        f->glClear(GL_COLOR_BUFFER_BIT);
    }
    programs_[kind]->bind();
    f->glUniform1f(alphaLocations_[kind], windowAlpha);
    // The pointer ribbon's program discards every pixel outside the trail's bounds (or all of them without a
    // trail), and the screen edge's every pixel deeper than its band. A software rasteriser still runs the
    // program for each pixel it is given, so the draw is limited to those areas: the same picture, for a
    // fraction of the cost of a full-screen pass.
    if (kind == static_cast<std::size_t>(AuraLayout::UniformMode::pointer)) {
        const QRect area = pointerArea(sizePx, uniforms, trail);
        if (area.isEmpty()) return {}; // nothing to draw: the cleared frame is the picture
        drawTriangle(f, current_->vao, {area});
        return {};
    }
    drawTriangle(f, current_->vao, bandArea);
    return {bandArea, false, bandArea, false, {}};
}

bool GlDevice::drawFrame(OverlayWindow& window, int /*pixelFormat*/, const AuraLayout::Uniforms& uniforms,
                         const PointerTrailBuffer& trail) {
    auto* gl = dynamic_cast<GlDrawnOverlay*>(&window);
    if (!gl || !linked_ || !own_.vao) return false;
    OverlayQWindow* w = gl->qwindow();
    if (!w || !w->isExposed()) return false;
    if (!presentFrame(*w, uniforms, trail, static_cast<float>(window.alpha()))) return false;
    // This frame supersedes one kept from before the window was exposed, and the window must not be cleared.
    w->deferred.reset();
    w->drawnOnce = true;
    gl->keepOnTop();
    return true;
}

bool GlDevice::deferFrame(OverlayWindow& window, int /*pixelFormat*/, const AuraLayout::Uniforms& uniforms,
                          const PointerTrailBuffer& trail, double alpha, std::function<void()> onPresented) {
    auto* gl = dynamic_cast<GlDrawnOverlay*>(&window);
    OverlayQWindow* w = gl ? gl->qwindow() : nullptr;
    if (!w || w->drawnOnce || !linked_ || !own_.vao) return false;
    w->deferred = DeferredFrame{uniforms, trail, static_cast<float>(alpha), std::move(onPresented)};
    return true;
}

bool GlDevice::isClearFrame(const AuraLayout::Uniforms& uniforms) {
    using AuraLayout::UniformMode;
    const UniformMode kind = AuraLayout::uniformMode(uniforms.notchScale);
    return uniforms.time <= 0.0f && uniforms.greenlightTime < 0.0f && uniforms.motionStyle != 3 &&
           kind != UniformMode::notch;
}

bool GlDevice::presentFrame(QWindow& window, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                            float windowAlpha) {
    if (!linked_ || !own_.vao || !window.isExposed()) return false;
    auto* overlay = dynamic_cast<OverlayQWindow*>(&window);
    if (isClearFrame(uniforms)) return (overlay && overlay->showsNothing) || clearWindow(window);
    // A software driver gives a window its pixels when a context is first made current on it: a segment of memory
    // shared with the X server, whose pages the first frame of the screen edge then touches one at a time (its rim
    // runs down both sides of every row), each a fault on a rasteriser thread. They are brought in beside the frame,
    // in one request, instead. The pointer ribbon lights a small part of its window: its pages are left alone.
    const bool newPixels = softwareRenderer_ && overlay && !isPointerKind(uniforms) && !overlay->context.context &&
                           !overlay->context.lentByDevice && !overlay->context.failed;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> segmentsBefore;
    if (newPixels) segmentsBefore = MemoryRelease::sharedSegments();
    if (!makeCurrentOn(window)) return false;
    if (newPixels) {
        auto segments = MemoryRelease::sharedSegments();
        std::erase_if(segments, [&](const auto& s) {
            return std::find(segmentsBefore.begin(), segmentsBefore.end(), s) != segmentsBefore.end();
        });
        MemoryRelease::populateWritableSoon(std::move(segments));
    }
    if (overlay) overlay->showsNothing = false;
    QOpenGLContext& context = *current_->context;
    const double dpr = window.devicePixelRatio();
    const QSize px(qMax(1, qRound(window.width() * dpr)), qMax(1, qRound(window.height() * dpr)));
    gl()->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    // The screen edge lights only its band: once a whole frame is up, later frames send only the band to the
    // X server, and the compositor redraws only that (the rest of the window stays transparent). A settled held
    // glow sends the band's slowly changing inner part only every `kInnerRefreshSeconds`.
    const bool partial = overlay && overlay->wholeFrameShown && overlay->wholeFrameSize == px;
    const bool innerDue =
        !partial || !overlay->backBufferKept || uniforms.duration >= 0 || uniforms.time < kInnerSettledAfterSeconds ||
        windowAlpha != overlay->innerAlpha ||
        !(uniforms.time >= overlay->innerTime && uniforms.time - overlay->innerTime < kInnerRefreshSeconds);
    if (overlay && isPointerKind(uniforms))
        return presentPointerFrame(*overlay, px, uniforms, trail, windowAlpha, partial);
    // A software driver's frames go to the X server: it scales the soft layer up into the band, and the rim follows
    // as pixels. The window's shape is the band, so what lies outside it is never shown and need not be cleared or
    // sent, not even for the first frame. The back buffer is then never swapped whole while the window shows this
    // glow.
    XServerPresent* server = overlay ? serverPresentFor(*overlay, px) : nullptr;
    const DrawnArea drawn = drawBound(px, uniforms, trail, windowAlpha, !innerDue, {}, server);
    if (drawn.failed) return false;
    if (overlay && !drawn.innerSkipped) {
        overlay->innerTime = uniforms.time;
        overlay->innerAlpha = windowAlpha;
    }
    // The window's shape follows the band, so that neither the X server nor the compositor ever copies or blends
    // the transparent interior.
    if (overlay) reshape(*overlay, drawn.band, px.height());
    if (!drawn.serverRects.empty()) {
        // The scaled-up layer first: the rim is drawn over it in the corners. The compositor takes both as one update.
        server->drawPicture(drawn.serverRects);
        putOnServer(*server, px.height(), drawn.rects);
        server->showFrame();
        sendToServer(*server);
        overlay->backBufferKept = true;
        // The band is whole on screen, and the shape hides the rest: later frames send only what they change.
        overlay->wholeFrameShown = true;
        overlay->wholeFrameSize = px;
        return true;
    }
    if (partial && !drawn.rects.empty() && GlxSubBufferPresent::present(context, window, drawn.rects)) {
        overlay->backBufferKept = true;
        return true;
    }
    context.swapBuffers(&window);
    if (overlay) {
        overlay->wholeFrameShown = true;
        overlay->wholeFrameSize = px;
        overlay->backBufferKept = false;
    }
    return true;
}

// The pointer ribbon lights a small area that moves with the pointer. Once a whole frame is up, a frame clears the
// pixels the last one lit and draws its own, and sends only those two areas to the X server; the rest of the window
// stays transparent and is neither cleared nor sent again. After a swap the back buffer's contents are unknown, so
// that frame clears it whole (and still sends only the two areas).
bool GlDevice::presentPointerFrame(QWindow& window, QSize px, const AuraLayout::Uniforms& uniforms,
                                   const PointerTrailBuffer& trail, float windowAlpha, bool partial) {
    auto& overlay = static_cast<OverlayQWindow&>(window);
    const QRect area = pointerArea(px, uniforms, trail);
    const QRect changed = partial ? area.united(overlay.litArea) : QRect();
    if (partial && changed.isEmpty()) return true; // nothing was lit and nothing is: the screen is right
    std::optional<QRect> clearOnly;
    if (partial && overlay.backBufferKept) clearOnly = changed;
    if (drawBound(px, uniforms, trail, windowAlpha, false, clearOnly).failed) return false;
    // The shape covers what the last frame lit and what this one lights, so that neither shows cut off while the
    // window system takes the new shape and the new pixels one after the other. Nothing lit: a single pixel (an
    // empty shape would be none at all, the whole window).
    const QRect shown = partial ? changed : area;
    reshape(overlay, {shown.isEmpty() ? QRect(0, 0, 1, 1) : shown}, px.height());
    // On a software driver the changed pixels go to the X server on the application's own connection, so that they
    // reach the compositor together with the other surfaces' frames of the same tick.
    if (partial) {
        if (XServerPresent* server = serverPresentFor(overlay, px)) {
            if (readUpright(changed)) server->showPixels(fromTop(changed, px.height()), upright_.data());
            sendToServer(*server);
            overlay.backBufferKept = true;
            overlay.litArea = area;
            return true;
        }
    }
    QOpenGLContext& context = *current_->context;
    if (partial && GlxSubBufferPresent::present(context, window, {changed})) {
        overlay.backBufferKept = true;
        overlay.litArea = area;
        return true;
    }
    context.swapBuffers(&window);
    overlay.wholeFrameShown = true;
    overlay.wholeFrameSize = px;
    overlay.backBufferKept = false;
    overlay.litArea = area;
    return true;
}

bool GlDevice::clearWindow(QWindow& window) {
    if (!ctx_ || !window.isExposed() || !makeCurrentOn(window)) return false;
    QOpenGLContext& context = *current_->context;
    auto* f = gl();
    f->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    const double dpr = window.devicePixelRatio();
    f->glViewport(0, 0, qRound(window.width() * dpr), qRound(window.height() * dpr));
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT);
    context.swapBuffers(&window);
    if (auto* overlay = dynamic_cast<OverlayQWindow*>(&window)) {
        // A whole (transparent) frame is up: the next frames send only what they light.
        overlay->wholeFrameShown = true;
        overlay->wholeFrameSize = QSize(qRound(window.width() * dpr), qRound(window.height() * dpr));
        overlay->backBufferKept = false;
        overlay->litArea = QRect();
        overlay->showsNothing = true;
    }
    return true;
}

bool GlDevice::parkWindow(QWindow& window) {
    auto* overlay = dynamic_cast<OverlayQWindow*>(&window);
    if (!overlay || !clearWindow(window)) return false;
    const double dpr = window.devicePixelRatio();
    reshape(*overlay, {QRect(0, 0, 1, 1)}, qMax(1, qRound(window.height() * dpr)));
    // Its picture stays in the X server no longer than the glow.
    overlay->serverPresent.reset();
    return true;
}

bool GlDevice::drawOffscreen(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail) {
    if (!linked_ || !own_.vao || sizePx.isEmpty() || !makeCurrentOffscreen()) return false;
    if (!fbo_ || fbo_->size() != sizePx) {
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(GL_RGBA8);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(sizePx, format);
    }
    if (!fbo_->isValid() || !fbo_->bind()) return false;
    const bool drawn = !drawBound(sizePx, uniforms, trail, 1.0f).failed;
    ctx_->extraFunctions()->glFinish();
    fbo_->release();
    return drawn;
}

QImage GlDevice::renderImage(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                             float windowAlpha) {
    if (!linked_ || !own_.vao || sizePx.isEmpty() || !makeCurrentOffscreen()) return {};
    if (!fbo_ || fbo_->size() != sizePx) {
        QOpenGLFramebufferObjectFormat format;
        format.setInternalTextureFormat(GL_RGBA8);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(sizePx, format);
    }
    if (!fbo_->isValid() || !fbo_->bind()) return {};
    if (drawBound(sizePx, uniforms, trail, windowAlpha).failed) {
        fbo_->release();
        return {};
    }
    QImage image(sizePx, QImage::Format_RGBA8888_Premultiplied);
    auto* f = ctx_->extraFunctions();
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, sizePx.width(), sizePx.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    fbo_->release();
    return image.mirrored(false, true);
}

} // namespace vo
