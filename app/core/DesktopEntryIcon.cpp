/*
 * Works size by size: reads the file in the user's folder, decides by its bytes whether it may be
 * touched, then writes, removes or leaves it. No list of earlier writes is kept, so ownership is
 * worked out afresh on every call. A failure at one size does not stop the rest, and one
 * announcement at the end covers them all.
 */
#include "app/core/DesktopEntryIcon.h"

#include <algorithm>

namespace vo {

DesktopEntryIcon::DesktopEntryIcon(UserIconFolder& folder, ImageSource images, std::vector<std::string> resourceNames,
                                   std::string defaultResource, std::vector<int> sizes)
    : folder_(folder), images_(std::move(images)), resourceNames_(std::move(resourceNames)),
      defaultResource_(std::move(defaultResource)), sizes_(std::move(sizes)) {}

bool DesktopEntryIcon::isOurs(const std::string& bytes, int size) const {
    return std::any_of(resourceNames_.begin(), resourceNames_.end(), [&](const std::string& name) {
        const auto image = images_(name, size);
        return image && *image == bytes;
    });
}

bool DesktopEntryIcon::apply(const std::string& resourceName, std::string& error) {
    if (std::find(resourceNames_.begin(), resourceNames_.end(), resourceName) == resourceNames_.end()) {
        error = "'" + resourceName + "' is not an icon finish.";
        return false;
    }
    const bool isDefault = resourceName == defaultResource_;
    bool changed = false;
    bool ok = true;
    for (int size : sizes_) {
        const auto existing = folder_.readIcon(kIconName, size);
        if (existing && !isOurs(*existing, size)) continue; // the user's own icon stays
        std::string failure;
        // The default finish, or a size the finish has no image for, shows the installed icon there.
        const auto image = isDefault ? std::nullopt : images_(resourceName, size);
        if (!image) {
            if (!existing) continue;
            if (folder_.removeIcon(kIconName, size, failure))
                changed = true;
            else
                ok = false, error = failure;
            continue;
        }
        // Both sides are optionals, so a missing file never equals the image and gets written,
        // while identical bytes skip the write. Applying the same finish twice therefore announces
        // nothing.
        if (image == existing) continue;
        if (folder_.writeIcon(kIconName, size, *image, failure))
            changed = true;
        else
            ok = false, error = failure;
    }
    // Also reached after a partial failure, because the sizes that did change still need
    // announcing.
    if (changed) folder_.announceChange();
    return ok;
}

} // namespace vo
