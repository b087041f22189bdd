#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vo {

// The user's own hicolor icon folder ("$XDG_DATA_HOME/icons/hicolor", else "~/.local/share/icons/hicolor").
// An application icon written there under a desktop entry's icon name takes precedence, for this user only,
// over the one installed for everybody. Only "<size>x<size>/apps/<name>.png" files are read or written.
class UserIconFolder {
public:
    virtual ~UserIconFolder() = default;
    // The bytes of the icon `name` at `size`, or nothing when there is no such file.
    virtual std::optional<std::string> readIcon(const std::string& name, int size) const = 0;
    // Writes the PNG bytes as the icon `name` at `size`, atomically; false with a readable `error`.
    virtual bool writeIcon(const std::string& name, int size, const std::string& png, std::string& error) = 0;
    // Removes the icon `name` at `size` (none there is no error); false with a readable `error`.
    virtual bool removeIcon(const std::string& name, int size, std::string& error) = 0;
    // Lets menus and launchers that cache icons notice that the folder changed.
    virtual void announceChange() = 0;
};

class XdgUserIconFolder final : public UserIconFolder {
public:
    // `root` empty: the default folder from the process environment.
    explicit XdgUserIconFolder(std::filesystem::path root = {});

    std::optional<std::string> readIcon(const std::string& name, int size) const override;
    bool writeIcon(const std::string& name, int size, const std::string& png, std::string& error) override;
    bool removeIcon(const std::string& name, int size, std::string& error) override;
    void announceChange() override;

    const std::filesystem::path& root() const { return root_; }
    // The folder for an XDG_DATA_HOME and HOME (a relative XDG_DATA_HOME is ignored, as the specification says).
    static std::filesystem::path defaultRoot(const std::string& xdgDataHome, const std::string& home);
    // The file of an icon; empty when the name is not a plain file name or the size is not positive.
    std::filesystem::path iconPath(const std::string& name, int size) const;

private:
    std::filesystem::path root_;
};

} // namespace vo
