#include "engine/PulseLog.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <unistd.h>

namespace vo {
namespace {

std::atomic<bool>& verboseFlag() {
    static std::atomic<bool> flag{PulseLog::verboseFromEnvironment(processEnvironment())};
    return flag;
}

} // namespace

bool PulseLog::verboseFromEnvironment(const Environment& environment) {
    const auto it = environment.find("VIVAD_OZUV_VERBOSE");
    return it != environment.end() && it->second == "1";
}

bool PulseLog::isVerbose() { return verboseFlag().load(std::memory_order_relaxed); }

void PulseLog::setVerbose(bool verbose) { verboseFlag().store(verbose, std::memory_order_relaxed); }

void PulseLog::write(std::string_view message) {
    std::string line;
    line.reserve(message.size() + 13);
    line.append("vivad-ozuv: ").append(message).push_back('\n');
    // One write of the whole line; only a partial write or an interrupted call makes us continue.
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return; // standard error is gone: nothing sensible left to do
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void PulseLog::log(std::string_view message) { write(message); }

void PulseLog::debug(std::string_view message) {
    if (isVerbose()) write(message);
}

} // namespace vo
