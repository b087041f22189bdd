// Every text the application can show or print (QML texts, C++ strings: toasts, alerts, menus, tooltips,
// accessibility names, command-line output, log lines) speaks of the Linux desktop it runs on. The test reads the
// string literals of the application's own sources, comments left out, and fails on the words of another desktop
// platform, its hardware and its services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Literal {
    std::string text;
    int line = 0;
};

// The string literals of a C++ or QML source, comments skipped. C++: "…", raw R"d(…)d", character literals and
// digit separators skipped; QML/JavaScript: "…", '…' and `…`.
std::vector<Literal> literalsOf(const std::string& src, bool qml) {
    std::vector<Literal> out;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = src.size();
    auto quoted = [&](char quote) {
        Literal lit{{}, line};
        ++i;
        while (i < n && src[i] != quote) {
            if (src[i] == '\\' && i + 1 < n) {
                lit.text += src[i + 1];
                i += 2;
                continue;
            }
            if (src[i] == '\n') ++line;
            lit.text += src[i++];
        }
        ++i;
        return lit;
    };
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            for (std::size_t k = i; k < stop; ++k) line += src[k] == '\n';
            i = stop;
        } else if (!qml && c == 'R' && i + 1 < n && src[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            const std::size_t open = src.find('(', i + 2);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = src.find(close, open);
            Literal lit{src.substr(open + 1, end - open - 1), line};
            for (char ch : lit.text) line += ch == '\n';
            out.push_back(lit);
            i = end + close.size();
        } else if (c == '"' || (qml && (c == '\'' || c == '`'))) {
            out.push_back(quoted(c));
        } else if (c == '\'') {
            // A character literal, or a digit separator (1'000) when it follows a digit.
            if (i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))) {
                ++i;
            } else {
                quoted('\'');
            }
        } else {
            ++i;
        }
    }
    return out;
}

// The other platform's words. Case matters: lower-case identifiers such as "macID" or "us.zoom.xos" are the
// system's own keys, not texts.
const std::vector<std::pair<std::string, std::regex>>& forbiddenWords() {
    static const std::vector<std::pair<std::string, std::regex>> words = [] {
        std::vector<std::pair<std::string, std::regex>> list;
        for (const char* word :
             {"Mac", "macOS", "MacBook", "iMac", "Finder", "Dock", "Metal", "iCloud", "CloudKit", "FaceTime",
              "Spotlight", "Launchpad", "Keychain", "Gatekeeper", "Trackpad", "trackpad"})
            list.emplace_back(word, std::regex(std::string("\\b") + word + "\\b"));
        for (const char* phrase : {"Force Touch", "App Store", "System Settings", "System Preferences", "Login Items",
                                   "Local Network", "Developer-signed", "Command-click"})
            list.emplace_back(phrase, std::regex(phrase));
        list.emplace_back("metal:", std::regex("\\bmetal:", std::regex::icase));
        list.emplace_back("⌘", std::regex("\xE2\x8C\x98"));
        list.emplace_back("⌥", std::regex("\xE2\x8C\xA5"));
        return list;
    }();
    return words;
}

// Literals that hold one of those words and are not texts a user reads. Each is matched exactly.
const std::vector<std::string>& allowedLiterals() {
    static const std::vector<std::string> allowed{
        // The presence record's platform value: the phone and stored records rely on it.
        "macOS",
        // The cloud container's identifier, part of the phone's stored configuration.
        "iCloud.com.pellowick.vivadozuv",
    };
    return allowed;
}

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".qml" || ext == ".js" || ext == ".in";
}

} // namespace

TEST(UserTexts, LexerFindsLiteralsAndSkipsComments) {
    const auto cpp = literalsOf("// \"Mac\"\nauto a = \"one\"; /* \"two\" */ char q = '\"';\n"
                                "int n = 1'000; auto r = R\"x(raw \"text\")x\"; auto e = \"a\\\"b\";",
                                false);
    ASSERT_EQ(cpp.size(), 3u);
    EXPECT_EQ(cpp[0].text, "one");
    EXPECT_EQ(cpp[0].line, 2);
    EXPECT_EQ(cpp[1].text, "raw \"text\"");
    EXPECT_EQ(cpp[2].text, "a\"b");
    const auto qml = literalsOf("Text { text: qsTr('it\\'s') } // 'Dock'\nItem { objectName: \"x\" }", true);
    ASSERT_EQ(qml.size(), 2u);
    EXPECT_EQ(qml[0].text, "it's");
    EXPECT_EQ(qml[1].text, "x");
}

TEST(UserTexts, WordsOfAnotherPlatformAreFound) {
    struct Case {
        const char* text;
        bool flagged;
    } cases[] = {
        {"A subtle glow on your Mac", true},
        {"Found 2 tools on this Mac", true},
        {"Play a subtle Force Touch tap", true},
        {"metal: no drawable screens", true},
        {"Metal preview unavailable", true},
        {"free on the App Store", true},
        {"Press \xE2\x8C\x98Q", true},
        {"macID", false},
        {"us.zoom.xos", false},
        {"A subtle glow on your screen", false},
        {"Stomach", false},
    };
    for (const Case& c : cases) {
        bool hit = false;
        for (const auto& [word, pattern] : forbiddenWords()) hit = hit || std::regex_search(c.text, pattern);
        EXPECT_EQ(hit, c.flagged) << c.text;
    }
}

TEST(UserTexts, ApplicationTextsSpeakOfLinux) {
    const fs::path root(VO_SOURCE_DIR);
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : {"app", "engine", "platform", "shared", "packaging"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            const bool qml = entry.path().extension() == ".qml" || entry.path().extension() == ".js";
            // A desktop entry template is all text: each line counts as one.
            std::vector<Literal> literals;
            if (entry.path().extension() == ".in") {
                std::string text;
                for (int line = 1; std::getline(buffer, text); ++line) literals.push_back({text, line});
            } else {
                literals = literalsOf(buffer.str(), qml);
            }
            for (const Literal& lit : literals) {
                if (std::find(allowedLiterals().begin(), allowedLiterals().end(), lit.text) != allowedLiterals().end())
                    continue;
                for (const auto& [word, pattern] : forbiddenWords()) {
                    if (!std::regex_search(lit.text, pattern)) continue;
                    found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(lit.line) +
                                    ": \"" + word + "\" in \"" + lit.text + "\"");
                    break;
                }
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " << root;
    std::string report;
    for (const std::string& line : found) report += line + "\n";
    EXPECT_TRUE(found.empty()) << report;
}
