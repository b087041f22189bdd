#pragma once

namespace vo {

// Whether the desktop composites windows, i.e. whether a window's transparent pixels show what lies beneath it.
// Without a compositing manager a transparent overlay would paint its clear pixels black over the user's screen.
class CompositorProbe {
public:
    virtual ~CompositorProbe() = default;
    virtual bool isCompositing() const = 0;

    // X11: some client owns the `_NET_WM_CM_S<screen>` selection. A Wayland session always composites; the
    // offscreen platform and a missing display never do. Asked afresh on every call.
    static const CompositorProbe& system();
};

} // namespace vo
