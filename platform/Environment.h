#pragma once
#include <map>
#include <string>

namespace vo {

// The process environment as a plain map: engine rules take it as an argument so that tests pass their own.
using Environment = std::map<std::string, std::string>;

// A snapshot of this process's environment.
Environment processEnvironment();

// The value of `key`, or an empty string when it is absent.
std::string environmentValue(const Environment& env, const std::string& key);

} // namespace vo
