/*
 * Answers with whatever `app` holds at the time of the call; left unset, none.
 */
#pragma once
#include "platform/FrontmostApplication.h"

namespace vo {

class FakeFrontmostApplication final : public FrontmostApplicationSource {
public:
    std::optional<RunningApplication> app;
    std::optional<RunningApplication> frontmostApplication() const override { return app; }
};

} // namespace vo
