/*
 * Checks how the config file is found, read, created and edited, using real files in a temporary
 * folder. Loading never fails outright: a problem yields the defaults, and the result says whether
 * the file was used and carries a warning where there is something to report. Writing is stricter,
 * since it could destroy what the user wrote: an existing file is replaced only on request, and
 * saving the mode changes that one member or leaves the file as it was.
 */
#include "engine/config/ConfigLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vo {
namespace {

using nlohmann::json;

// Each test gets its own fixture and so its own folder, which QTemporaryDir removes afterwards.
// File names can therefore repeat between tests.
class ConfigLoaderTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // The parent folder must already exist, as QFile does not create it. The file is closed when
    // out goes out of scope, so the bytes are on disk before the caller passes the path on.
    std::string write(const char* name, const QByteArray& bytes) const {
        const std::string file = path(name);
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    // The marker keeps a file that cannot be opened apart from one that is merely empty.
    static QByteArray contents(const std::string& file) {
        QFile in(QString::fromStdString(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

// An empty override counts as unset. A leading "~/" is replaced by HOME, but "~other/" is an
// ordinary relative name, and relative paths start from the current folder. Without HOME, Qt's
// idea of the home folder is used.
TEST_F(ConfigLoaderTest, LocatesTheFile) {
    struct Case {
        Environment environment;
        std::string expected;
    } const cases[] = {
        {{{"HOME", "/home/ada"}}, "/home/ada/.config/vivad-ozuv/config.json"},
        {{{"HOME", "/home/ada"}, {"VIVAD_OZUV_CONFIG", ""}}, "/home/ada/.config/vivad-ozuv/config.json"},
        {{{"HOME", "/home/ada"}, {"VIVAD_OZUV_CONFIG", "~/glow.json"}}, "/home/ada/glow.json"},
        {{{"HOME", "/home/ada"}, {"VIVAD_OZUV_CONFIG", "/etc/glow.json"}}, "/etc/glow.json"},
        {{{"HOME", "/home/ada"}, {"VIVAD_OZUV_CONFIG", "rel/glow.json"}},
         QDir::current().filePath("rel/glow.json").toStdString()},
        {{{"HOME", "/home/ada"}, {"VIVAD_OZUV_CONFIG", "~other/glow.json"}},
         QDir::current().filePath("~other/glow.json").toStdString()},
        {{}, QDir::home().filePath(".config/vivad-ozuv/config.json").toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ConfigLoader::configPath(c.environment), c.expected);
    }
}

TEST_F(ConfigLoaderTest, LoadTurnsEveryFailureIntoTheDefaults) {
    const PulseConfig defaults = PulseConfig::defaults();
    const auto invalid = [](const std::string& file) { return "invalid config at " + file + " ("; };

    // A missing file is normal and gives no warning, while a file of zero bytes gets a warning of
    // its own. An empty object counts as loaded although it changes nothing.
    EXPECT_EQ(ConfigLoader::load(path("missing.json")), (ConfigLoader::LoadResult{defaults, std::nullopt, false}));
    EXPECT_EQ(ConfigLoader::load(write("empty.json", "")),
              (ConfigLoader::LoadResult{defaults, std::string("config is empty; using defaults"), false}));
    EXPECT_EQ(ConfigLoader::load(write("object.json", "{}")), (ConfigLoader::LoadResult{defaults, std::nullopt, true}));

    // Whitespace alone is not the same as an empty file: it goes to the parser and is reported as
    // invalid. The last entry is one byte over the size limit.
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, QByteArray>>{
             {"blank.json", "  \n"},
             {"array.json", "[]"},
             {"broken.json", "{\"mode\": "},
             {"presets.json", R"({"presets": {"claude": {"color": 1}}})"},
             {"huge.json", QByteArray(ConfigLoader::maxFileBytes + 1, ' ')},
         }) {
        SCOPED_TRACE(name);
        const std::string file = write(name, bytes);
        const auto result = ConfigLoader::load(file);
        EXPECT_EQ(result.config, defaults);
        EXPECT_FALSE(result.loadedFromDisk);
        ASSERT_TRUE(result.warning);
        // rfind with position 0 can match only at the start, so this tests the prefix. The reason
        // in brackets is left open, because its wording may come from the JSON library.
        EXPECT_EQ(result.warning->rfind(invalid(file), 0), 0u) << *result.warning;
        EXPECT_TRUE(result.warning->ends_with("); using defaults"));
    }

    // A folder where the file should be cannot be read.
    QDir(dir.path()).mkdir("folder.json");
    const auto folder = ConfigLoader::load(path("folder.json"));
    EXPECT_EQ(folder.config, defaults);
    ASSERT_TRUE(folder.warning);
    EXPECT_EQ(folder.warning->rfind(invalid(path("folder.json")), 0), 0u);

    // Root can read a file whatever its permissions, so this part would fail when the tests run as
    // root.
    if (geteuid() != 0) {
        const std::string locked = write("locked.json", R"({"mode": "lively"})");
        QFile::setPermissions(QString::fromStdString(locked), QFileDevice::Permissions{});
        const auto result = ConfigLoader::load(locked);
        EXPECT_EQ(result.config, defaults);
        ASSERT_TRUE(result.warning);
        EXPECT_EQ(result.warning->rfind(invalid(locked), 0), 0u);
    }
}

TEST_F(ConfigLoaderTest, LoadLaysTheFileOverTheDefaults) {
    const auto result = ConfigLoader::load(
        write("config.json", R"({"mode": "lively", "presets": {"Anthropic": {"durationMs": 90000}}, "x": [1]})"));
    EXPECT_TRUE(result.loadedFromDisk);
    EXPECT_FALSE(result.warning);
    EXPECT_EQ(result.config.effectiveMode(), NotificationMode::lively);
    // The file asks for 90000, but 15000 is what comes back. The unknown member "x" causes no
    // warning, and revisit, absent from the file, keeps its default.
    EXPECT_EQ(result.config.preset("claude").durationMs, 15000);
    EXPECT_EQ(result.config.revisit, PulseConfig::defaults().revisit);
}

TEST_F(ConfigLoaderTest, WritesTheDefaultFileOnlyWhenAskedTo) {
    const std::string text = ConfigLoader::defaultConfigJSON();
    EXPECT_FALSE(text.ends_with('\n'));
    // The written defaults must parse back to the same config, or creating the file would change
    // behaviour.
    EXPECT_EQ(PulseConfig::fromJson(json::parse(text)), PulseConfig::defaults());

    const std::string file = path("a/b/config.json");
    // Neither "a" nor "a/b" exists yet, so this call has to create them; the write helper below
    // relies on that.
    EXPECT_TRUE(ConfigLoader::writeDefaultConfig(file, false));
    EXPECT_EQ(contents(file).toStdString(), text);
    write("a/b/config.json", "{\"mode\": \"lively\"}");
    // False here means that the file was kept, as the unchanged contents on the next line confirm.
    EXPECT_FALSE(ConfigLoader::writeDefaultConfig(file, false));
    EXPECT_EQ(contents(file), "{\"mode\": \"lively\"}");
    EXPECT_TRUE(ConfigLoader::writeDefaultConfig(file, true));
    EXPECT_EQ(contents(file).toStdString(), text);

    // A regular file stands where the folder should be, so creating the folder fails even for
    // root.
    write("plain", "x");
    ConfigError error;
    EXPECT_FALSE(ConfigLoader::writeDefaultConfig(path("plain/config.json"), false, &error));
    EXPECT_FALSE(error.description.empty());
}

TEST_F(ConfigLoaderTest, SavesTheModeKeepingOtherMembers) {
    const std::string fresh = path("new/dir/config.json");
    EXPECT_EQ(ConfigLoader::saveMode(NotificationMode::lively, fresh), std::nullopt);
    EXPECT_EQ(contents(fresh), "{\n  \"mode\": \"lively\"\n}\n");

    // The same presets text makes load fall back to the defaults, yet saving must keep it. The
    // save therefore has to edit the raw JSON; going through PulseConfig would lose the user's
    // entries.
    const std::string kept = write("kept.json", R"({"zeta": "a/b", "presets": {"claude": {"color": 1}}, "mode": "x"})");
    EXPECT_EQ(ConfigLoader::saveMode(NotificationMode::calm, kept), std::nullopt);
    // Parsed values are compared, so the order of members is not fixed. The next check looks at
    // the raw bytes to make sure that the slash is not written as an escape.
    EXPECT_EQ(json::parse(contents(kept).toStdString()),
              json::parse(R"({"zeta": "a/b", "presets": {"claude": {"color": 1}}, "mode": "calm"})"));
    EXPECT_TRUE(contents(kept).contains("\"a/b\""));

    // An empty file is treated like an empty object and gets the same layout as a new one.
    EXPECT_EQ(ConfigLoader::saveMode(NotificationMode::calm, write("empty.json", "")), std::nullopt);
    EXPECT_EQ(contents(path("empty.json")), "{\n  \"mode\": \"calm\"\n}\n");

    const std::string array = write("array.json", "[1]");
    // An array parses but has no place for a mode, so the save is refused with an error and the
    // file stays untouched, as does the broken file below.
    EXPECT_EQ(ConfigLoader::saveMode(NotificationMode::calm, array),
              (ConfigError{"vivad-ozuv.config", 1, "existing config is not a JSON object"}));
    EXPECT_EQ(contents(array), "[1]");

    const std::string broken = write("broken.json", "{");
    EXPECT_TRUE(ConfigLoader::saveMode(NotificationMode::calm, broken).has_value());
    EXPECT_EQ(contents(broken), "{");
}

} // namespace
} // namespace vo
