#pragma once
#include "platform/UserIconFolder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The icon that menus and launchers show for the application's desktop entry, following the app icon finish.
// The installed entry names the icon "vivad-ozuv", drawn in the default finish. Another finish is written
// under that name into the user's own icon folder, which the desktop prefers over the installed icon; the
// default finish takes back the files written there. A file is ours when it is, byte for byte, one of our
// finish images at its size: any other icon of that name (the user's own) is never replaced or removed.
class DesktopEntryIcon {
public:
    // The PNG bytes of a finish's image (by resource name) at a size, or nothing when there is none.
    using ImageSource = std::function<std::optional<std::string>(const std::string& resourceName, int size)>;

    static constexpr const char* kIconName = "vivad-ozuv";

    // `resourceNames`: every finish's resource name; `defaultResource`: the finish the installed icon shows;
    // `sizes`: the icon sizes written.
    DesktopEntryIcon(UserIconFolder& folder, ImageSource images, std::vector<std::string> resourceNames,
                     std::string defaultResource, std::vector<int> sizes);

    // Shows the finish `resourceName` as the entry's icon. False with a readable `error` for a name that is no
    // finish (nothing is touched) or when a file could not be written or removed (the others are still done).
    bool apply(const std::string& resourceName, std::string& error);

private:
    bool isOurs(const std::string& bytes, int size) const;

    UserIconFolder& folder_;
    ImageSource images_;
    std::vector<std::string> resourceNames_;
    std::string defaultResource_;
    std::vector<int> sizes_;
};

} // namespace vo
