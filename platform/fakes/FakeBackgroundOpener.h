#pragma once
#include "platform/BackgroundOpener.h"

#include <vector>

namespace vo {

// Records the URLs it is asked to open and reports `starts` (true unless a test says otherwise).
class FakeBackgroundOpener final : public BackgroundOpener {
public:
    void openInBackground(const std::string& url, std::function<void(bool)> done) override {
        opened.push_back(url);
        if (done) done(starts);
    }
    std::vector<std::string> opened;
    bool starts = true;
};

} // namespace vo
