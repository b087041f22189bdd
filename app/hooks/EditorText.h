#pragma once
// Line and white-space helpers shared by the text editors of agent configuration files.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vo::hooktext {

// Blanks, tabs and the other Unicode space separators (general category Zs).
bool isSpaceScalar(char32_t c);
// Space separators plus the line breaks (LF, VT, FF, CR, NEL, LS, PS).
bool isSpaceOrNewlineScalar(char32_t c);

// Trims Unicode space separators and tabs from both ends.
std::string trimSpaces(std::string_view text);
// Trims white space and line breaks from both ends.
std::string trimSpacesAndNewlines(std::string_view text);

// Cuts the text at every "\n"; drops a last empty piece and one trailing "\r" of every line. Empty text → no lines.
std::vector<std::string> splitLines(std::string_view text);
// The lines joined with "\n", plus one final "\n".
std::string joinLines(const std::vector<std::string>& lines);

bool isBlankLine(std::string_view line);

// Gives an editor's new text (lines joined with "\n", one final "\n") back the line breaks of the text it was made
// from: every line kept from the original keeps its own break ("\r\n" or "\n"), a new line gets the break most of
// the original's lines use, and an original without a final line break gets none at the end either. So an edit
// changes no byte outside the lines it wrote.
std::string keepLineEnds(std::string_view original, std::string_view edited);

// A list of lines that remembers where lines were inserted or removed, so that blank-line tidying can be
// confined to the places the editor touched and leave blank lines elsewhere (multi-line strings, the user's
// own spacing) as they were.
class EditedLines {
public:
    EditedLines() = default;
    explicit EditedLines(std::vector<std::string> lines);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    const std::vector<std::string>& lines() const { return lines_; }

    // Replaces the text of one line; not a structural change.
    void set(std::size_t i, std::string text) { lines_[i] = std::move(text); }
    void erase(std::size_t index, std::size_t count = 1);
    void insert(std::size_t index, const std::vector<std::string>& newLines);

    // Shrinks every run of blank lines next to (or inside) a touched place to its first line; such a run at
    // the end of the text is dropped. Runs the editor did not touch stay as they were.
    void tidyTouchedBlankRuns();

private:
    void markCut(std::size_t index);
    std::vector<std::string> lines_;
    std::vector<bool> cutBefore_;
    bool cutAtEnd_ = false;
};

bool contains(std::string_view text, std::string_view part);
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

} // namespace vo::hooktext
