// The desktop entry's icon following the app icon finish, over an in-memory icon folder: what each finish
// writes or removes, and that an icon of the same name that is not ours is never touched.
#include "app/core/DesktopEntryIcon.h"
#include "platform/fakes/FakeUserIconFolder.h"

#include <gtest/gtest.h>

using namespace vo;

namespace {

const std::vector<int> kSizes{16, 48};

// Images "<finish>@<size>"; "sparse" has no image at 48.
std::optional<std::string> image(const std::string& finish, int size) {
    if (finish == "sparse" && size == 48) return std::nullopt;
    return finish + "@" + std::to_string(size);
}

struct Fixture {
    FakeUserIconFolder folder;
    DesktopEntryIcon icon{folder, image, {"plain", "gold", "warm", "sparse"}, "plain", kSizes};
    std::string apply(const std::string& finish) {
        std::string error;
        EXPECT_TRUE(icon.apply(finish, error)) << error;
        return error;
    }
    std::optional<std::string> at(int size) const { return folder.readIcon(DesktopEntryIcon::kIconName, size); }
};

TEST(DesktopEntryIcon, EachFinishWritesItsImagesAndTheDefaultTakesThemBack) {
    struct Case {
        const char* name;
        std::vector<std::string> finishes; // applied in turn
        std::optional<std::string> at16, at48;
    };
    const Case cases[] = {
        {"default on an empty folder writes nothing", {"plain"}, std::nullopt, std::nullopt},
        {"a finish writes every size", {"gold"}, "gold@16", "gold@48"},
        {"another finish replaces ours", {"gold", "warm"}, "warm@16", "warm@48"},
        {"the default removes ours", {"gold", "plain"}, std::nullopt, std::nullopt},
        {"a size the finish lacks shows the installed icon", {"gold", "sparse"}, "sparse@16", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const auto& finish : c.finishes) f.apply(finish);
        EXPECT_EQ(f.at(16), c.at16);
        EXPECT_EQ(f.at(48), c.at48);
    }
}

TEST(DesktopEntryIcon, TheUsersOwnIconOfThatNameIsLeftAlone) {
    Fixture f;
    f.folder.icons[{DesktopEntryIcon::kIconName, 16}] = "the user's own drawing";
    f.apply("gold");
    EXPECT_EQ(f.at(16), "the user's own drawing");
    EXPECT_EQ(f.at(48), "gold@48");
    f.apply("plain");
    EXPECT_EQ(f.at(16), "the user's own drawing");
    EXPECT_EQ(f.at(48), std::nullopt);
    // Other names in the folder are never read or written.
    f.folder.icons[{"other-app", 16}] = "x";
    f.apply("warm");
    EXPECT_EQ(f.folder.icons.at({"other-app", 16}), "x");
}

TEST(DesktopEntryIcon, ReapplyingChangesNothingAndChangesAreAnnounced) {
    Fixture f;
    f.apply("gold");
    EXPECT_EQ(f.folder.writes, 2);
    EXPECT_EQ(f.folder.announcements, 1);
    f.apply("gold");
    f.apply("plain");
    f.apply("plain");
    EXPECT_EQ(f.folder.writes, 2);
    EXPECT_EQ(f.folder.removes, 2);
    EXPECT_EQ(f.folder.announcements, 2);
}

TEST(DesktopEntryIcon, FailuresAreReported) {
    Fixture f;
    std::string error;
    EXPECT_FALSE(f.icon.apply("no-such-finish", error));
    EXPECT_NE(error.find("no-such-finish"), std::string::npos);
    EXPECT_EQ(f.folder.writes, 0);

    f.folder.failWith = "disk full";
    error.clear();
    EXPECT_FALSE(f.icon.apply("gold", error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(f.folder.writes, 2); // every size was still tried
    EXPECT_EQ(f.at(16), std::nullopt);
}

} // namespace
