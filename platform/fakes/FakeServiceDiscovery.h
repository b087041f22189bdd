/*
 * Creates browsers that the caller owns and keeps plain pointers to them in the order they were
 * made. A browser takes itself off that list when destroyed, so `current` falls back to the newest
 * one left, and the discovery object must outlive its browsers. State and results set on a browser
 * run the owner's handlers before the call returns.
 */
#pragma once
#include "platform/ServiceDiscovery.h"

#include <memory>
#include <vector>

namespace vo {

// Browsers a test drives by hand: it sets their state and result sets, which reach the owner at once.
class FakeServiceDiscovery final : public ServiceDiscovery {
public:
    class Browser final : public ServiceBrowser {
    public:
        explicit Browser(FakeServiceDiscovery& owner) : owner_(owner) {}
        ~Browser() override { std::erase(owner_.live_, this); }
        void start(const std::string& t, const std::string& d) override {
            type = t;
            domain = d;
            started = true;
        }
        // Final and silent: `onState` is not called, and later states and results are dropped.
        void cancel() override { state_ = State::cancelled; }
        State state() const override { return state_; }

        void setState(State s, Error e = Error::none) {
            if (state_ == State::cancelled) return;
            // Stored before the handler runs, so a handler that reads `state()` sees the new
            // value.
            state_ = s;
            if (onState) onState(s, e);
        }
        void setResults(const std::vector<DiscoveredService>& results) {
            if (state_ != State::cancelled && onResults) onResults(results);
        }

        std::string type, domain;
        bool started = false;

    private:
        FakeServiceDiscovery& owner_;
        State state_ = State::setup;
    };

    std::unique_ptr<ServiceBrowser> makeBrowser() override {
        auto browser = std::make_unique<Browser>(*this);
        live_.push_back(browser.get());
        ++made;
        return browser;
    }

    // The newest browser still alive, or none.
    Browser* current() const { return live_.empty() ? nullptr : live_.back(); }
    int made = 0;

private:
    std::vector<Browser*> live_;
};

} // namespace vo
