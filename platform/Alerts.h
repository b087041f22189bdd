#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo {

// One alert: a short message, an informative text and its buttons, the first being the default.
struct AlertRequest {
    enum class Style { informational, warning };
    Style style = Style::informational;
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
    bool operator==(const AlertRequest&) const = default;
};

// Shows alerts without blocking the event loop. The application comes to the front first.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // `done` runs once, on the main thread, with the index of the chosen button, or -1 when the alert was closed
    // without one.
    virtual void present(const AlertRequest& request, std::function<void(int button)> done) = 0;
};

// Qt message boxes (window-modal to nothing, application-modal while up).
std::unique_ptr<AlertPresenter> makeQtAlertPresenter();

} // namespace vo
