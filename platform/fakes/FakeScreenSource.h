#pragma once
#include "platform/Screens.h"

namespace vo {

// Screens a test describes itself, camera housings and extended range included.
class FakeScreenSource final : public ScreenSource {
public:
    std::vector<ScreenDescription> list;
    std::optional<ScreenDescription> main; // absent: the first screen of the list, if any
    bool noMain = false;                   // forces an absent main screen

    std::vector<ScreenDescription> screens() const override { return list; }
    std::optional<ScreenDescription> mainScreen() const override {
        if (noMain) return std::nullopt;
        if (main) return main;
        if (list.empty()) return std::nullopt;
        return list.front();
    }

    // A plain external screen.
    static ScreenDescription screen(std::uintptr_t identity, QRectF frame, double scale = 1) {
        ScreenDescription d;
        d.identity = identity;
        d.name = "fake-" + std::to_string(identity);
        d.frame = frame;
        d.backingScaleFactor = scale;
        return d;
    }

    // A built-in screen with a camera housing of `housingWidth` × `housingHeight` points centred at the top.
    static ScreenDescription notchedScreen(std::uintptr_t identity, QRectF frame, double scale, double housingWidth,
                                           double housingHeight) {
        ScreenDescription d = screen(identity, frame, scale);
        d.name = "eDP-" + std::to_string(identity);
        d.isBuiltin = true;
        d.safeAreaTopInset = housingHeight;
        const double left = midX(frame) - housingWidth / 2, right = midX(frame) + housingWidth / 2;
        const double bottom = maxY(frame) - housingHeight;
        d.auxiliaryTopLeftArea = QRectF(minX(frame), bottom, left - minX(frame), housingHeight);
        d.auxiliaryTopRightArea = QRectF(right, bottom, maxX(frame) - right, housingHeight);
        return d;
    }
};

} // namespace vo
