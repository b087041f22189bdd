#pragma once
// Shared by the store's own source files only: its delays, fixed texts and small helpers.
#include "app/core/Model.h"

#include <QUuid>

#include <string>

namespace vo::store {

inline constexpr double kConfirmDelaySeconds = 0.85;
inline constexpr double kFocusIntervalSeconds = 8.0;
inline constexpr double kFocusToleranceSeconds = 2.0;
inline constexpr double kFocusHoldLimitSeconds = 120.0;
inline constexpr double kInteractionHoldLimitSeconds = 900.0;
inline constexpr double kDiscoveryWaitSeconds = 2.2;
inline constexpr const char* kFallbackColor = "#0A84FF";
inline constexpr const char* kNoSurfaceToast = "Turn on at least one surface for this glow.";
// Why a glow cannot show: the toast of a failed preview and the studio's notice after a failed signal both say it.
inline constexpr const char* kUnavailableReason = "the glow needs a compositing manager and OpenGL";
inline const std::string kUnavailableToast =
    std::string("Glow preview unavailable on this display: ") + kUnavailableReason + ".";
inline const std::string kUnavailableNotice =
    std::string("Your last signal could not glow on this display: ") + kUnavailableReason + ".";

inline std::string newUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

inline std::string raw(StudioAgent agent) { return std::string(rawValue(agent)); }
inline std::string raw(VeskEventKind event) { return std::string(rawValue(event)); }
inline std::string raw(AuraSurface surface) { return std::string(rawValue(surface)); }

} // namespace vo::store
