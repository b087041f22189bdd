/*
 * Copies the environment into a map at each call, so later changes to the environment don't reach
 * a map already taken.
 */
#include "platform/Environment.h"

#include <unistd.h> // environ

namespace vo {

Environment processEnvironment() {
    Environment env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string line(*entry);
        // Splits at the first '=' only: "A=b=c" gives key "A" and value "b=c".
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        env.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return env;
}

std::string environmentValue(const Environment& env, const std::string& key) {
    auto it = env.find(key);
    return it == env.end() ? std::string() : it->second;
}

} // namespace vo
