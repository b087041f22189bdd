#pragma once
#include "platform/LoginItem.h"

#include <optional>
#include <string>

namespace vo {

// A login item whose outcome the test sets: the status after each call, and an error to fail with.
class FakeLoginItem final : public LoginItemService {
public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    // The status a successful (or failing) register / unregister leaves behind.
    std::optional<LoginItemStatus> afterRegister;
    std::optional<LoginItemStatus> afterUnregister;
    std::optional<std::string> failWith;
    int registers = 0;
    int unregisters = 0;
    int settingsOpened = 0;

    LoginItemStatus status() const override { return current; }
    bool registerItem(std::string& error) override {
        ++registers;
        current = afterRegister.value_or(failWith ? current : LoginItemStatus::enabled);
        if (failWith) {
            error = *failWith;
            return false;
        }
        return true;
    }
    bool unregisterItem(std::string& error) override {
        ++unregisters;
        current = afterUnregister.value_or(failWith ? current : LoginItemStatus::notRegistered);
        if (failWith) {
            error = *failWith;
            return false;
        }
        return true;
    }
    int refreshes = 0;
    bool refreshItem(std::string& error) override {
        ++refreshes;
        if (failWith) {
            error = *failWith;
            return false;
        }
        return true;
    }
    void openLoginItemsSettings() override { ++settingsOpened; }
};

} // namespace vo
