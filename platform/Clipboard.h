#pragma once
#include <memory>
#include <string>

namespace vo {

// The desktop clipboard (plain text).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with the text (on X11 the selection too). Answers whether the clipboard
    // holds the text now; a caller that confirms a copy to the user does so only then.
    virtual bool setText(const std::string& text) = 0;
};

std::unique_ptr<Clipboard> makeQtClipboard();

} // namespace vo
