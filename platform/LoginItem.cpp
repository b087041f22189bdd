/*
 * Makes the program start at login by keeping a desktop-entry file in the user's autostart folder.
 * The file itself is the state: nothing of it is cached, and status, refresh and removal read it
 * anew and go by the marker line inside. Text helpers split the entry into lines, quote the
 * command and swap the Exec line; the file functions around them read with a size limit and write
 * by replacing the whole file.
 */
#include "platform/LoginItem.h"

#include "platform/Environment.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vo {

namespace {

// Compared as a whole line, so changing this text would make entries already written count as
// foreign.
constexpr const char* kMarker = "X-VivadOzuv-Autostart=true";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The lines of the "[Desktop Entry]" group.
template <typename F> void forEachEntryLine(const std::string& text, F&& f) {
    bool inEntry = false;
    std::size_t start = 0;
    // A text ending in a newline yields one more, empty line here, so f has to cope with empty
    // lines.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        if (!line.empty() && line.front() == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry)
            f(line);
        start = end + 1;
    }
}

// The entry's text when a regular file is there. Opened without blocking and checked before reading: a FIFO or a
// device at that place would otherwise hold the caller (the event loop) indefinitely.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    constexpr std::size_t kMaxEntryBytes = 64 * 1024;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the file read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kMaxEntryBytes) {
        std::string bytes;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= kMaxEntryBytes)
            bytes.append(buffer, std::size_t(n));
        // A count of 0 means the end of the file was reached. A read error leaves -1, and a file
        // that grew well past the limit meanwhile leaves a positive count; both give no text.
        if (n == 0) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// One argument of an Exec line: quoted when it holds a reserved character, with the quoted form's escapes.
std::string execArgument(const std::string& argument) {
    static const std::string kReserved = " \t\"'\\><~|&;$*?#()`";
    std::string out;
    for (char c : argument) {
        // A percent sign starts a field code such as %f in an Exec line; doubled, it stands for
        // itself.
        if (c == '%')
            out += "%%";
        else
            out += c;
    }
    // For example, /opt/vo passes as it is, /opt/my app gets quotes around it, and a$b becomes
    // "a\$b".
    if (out.find_first_of(kReserved) == std::string::npos) return out;
    std::string quoted = "\"";
    for (char c : out) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// A string value of a desktop entry: backslashes doubled.
std::string entryValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path entry, std::string command,
                                             std::vector<std::string> arguments)
    : entry_(std::move(entry)), command_(std::move(command)), arguments_(std::move(arguments)) {
    if (entry_.empty()) {
        const Environment env = processEnvironment();
        entry_ = defaultEntryPath(environmentValue(env, "XDG_CONFIG_HOME"), environmentValue(env, "HOME"));
    }
}

std::filesystem::path XdgAutostartLoginItem::defaultEntryPath(const std::string& xdgConfigHome,
                                                              const std::string& home) {
    std::filesystem::path base;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        base = xdgConfigHome;
    else
        base = std::filesystem::path(home) / ".config";
    return base / "autostart" / "vivad-ozuv.desktop";
}

std::string XdgAutostartLoginItem::execValue(const std::string& command, const std::vector<std::string>& arguments) {
    std::string exec = execArgument(command);
    for (const std::string& argument : arguments) exec.append(" ").append(execArgument(argument));
    // Escaping for the file comes last, over the quoting, since a reader undoes it first: a$b is
    // "a\$b" after quoting and "a\\$b" in the file.
    return entryValue(exec);
}

std::string XdgAutostartLoginItem::withExec(const std::string& text, const std::string& exec) {
    std::string out;
    bool inEntry = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = text.size();
        const std::string raw = text.substr(start, end - start);
        const std::string line = trimmed(raw);
        if (!line.empty() && line.front() == '[') inEntry = line == "[Desktop Entry]";
        const auto eq = line.find('=');
        // The key is compared whole after trimming: "Exec = x" is replaced, "TryExec=x" is not. An
        // entry without an Exec key comes back unchanged.
        if (inEntry && eq != std::string::npos && trimmed(line.substr(0, eq)) == "Exec")
            out += "Exec=" + exec;
        else
            out += raw;
        // A last line without a newline stays without one, so that refreshItem can tell an
        // unchanged entry by comparing the texts.
        if (!lastLine) out += '\n';
        start = end + 1;
    }
    return out;
}

// The marker has to stand inside this group, since isOurEntry looks nowhere else. Without a Hidden
// key the text counts as enabled.
std::string XdgAutostartLoginItem::entryText(const std::string& command, const std::vector<std::string>& arguments) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vivad Ozuv\n"
           "Comment=A quiet glow when your coding agents finish, wait for you or fail\n"
           "Exec=" +
           execValue(command, arguments) +
           "\n"
           "Icon=vivad-ozuv\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "X-GNOME-Autostart-enabled=true\n" +
           std::string(kMarker) + "\n";
}

bool XdgAutostartLoginItem::isOurEntry(const std::string& text) {
    bool ours = false;
    forEachEntryLine(text, [&](const std::string& line) {
        if (line == kMarker) ours = true;
    });
    return ours;
}

bool XdgAutostartLoginItem::isEnabledEntry(const std::string& text) {
    bool hidden = false;
    forEachEntryLine(text, [&](const std::string& line) {
        const auto eq = line.find('=');
        // One Hidden=true is enough, even with a Hidden=false after it. With nothing after the
        // equals sign, substr starts at the end of the line and gives an empty string.
        if (eq != std::string::npos && trimmed(line.substr(0, eq)) == "Hidden" &&
            trimmed(line.substr(eq + 1)) == "true")
            hidden = true;
    });
    return isOurEntry(text) && !hidden;
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    // A path that readFile refuses, such as a directory or a file over the size limit, counts as
    // not registered.
    const auto text = readFile(entry_);
    return text && isEnabledEntry(*text) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

namespace {

// A line break would end the Exec line early and turn the rest into a line of its own; entryValue
// escapes backslashes, not line breaks.
bool writableInEntry(const std::string& command, const std::vector<std::string>& arguments) {
    if (command.empty()) return false;
    const auto hasLineBreak = [](const std::string& s) { return s.find_first_of("\n\r") != std::string::npos; };
    if (hasLineBreak(command)) return false;
    for (const std::string& argument : arguments)
        if (hasLineBreak(argument)) return false;
    return true;
}

bool writeEntry(const std::filesystem::path& entry, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec) {
        error = "Could not create " + entry.parent_path().string() + ": " + ec.message();
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit, so after a failed or
    // short write the old entry is still there as it was.
    QSaveFile file(QString::fromStdString(entry.string()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = "Could not write " + entry.string() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

bool XdgAutostartLoginItem::registerItem(std::string& error) {
    if (!writableInEntry(command_, arguments_)) {
        error = "The program's path cannot be written to an autostart entry.";
        return false;
    }
    return writeEntry(entry_, entryText(command_, arguments_), error);
}

bool XdgAutostartLoginItem::refreshItem(std::string& error) {
    const auto text = readFile(entry_);
    // No entry, someone else's entry or a command that cannot be written is no error: nothing is
    // touched and the result is true.
    if (!text || !isOurEntry(*text) || !writableInEntry(command_, arguments_)) return true;
    const std::string current = withExec(*text, execValue(command_, arguments_));
    if (current == *text) return true;
    return writeEntry(entry_, current, error);
}

bool XdgAutostartLoginItem::unregisterItem(std::string& error) {
    const auto text = readFile(entry_);
    if (!text) return true; // nothing to remove
    if (!isOurEntry(*text)) {
        error = "The autostart entry " + entry_.string() + " was not written by Vivad Ozuv; it was left in place.";
        return false;
    }
    std::error_code ec;
    // Sets no error when the file has vanished since it was read, so that case counts as removed.
    std::filesystem::remove(entry_, ec);
    if (ec) {
        error = "Could not remove " + entry_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace vo
