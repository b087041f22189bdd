#pragma once
#include "platform/DesktopOpener.h"

#include <vector>

namespace vo {

// Records the addresses it is asked to open and answers `opens` (true unless a test says otherwise) at once.
class FakeDesktopOpener final : public DesktopOpener {
public:
    void open(const QUrl& url, std::function<void(bool)> done) override {
        opened.push_back(url);
        if (done) done(opens);
    }
    std::vector<QUrl> opened;
    bool opens = true;
};

} // namespace vo
