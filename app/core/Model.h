#pragma once
#include "app/core/AgentCatalog.h"
#include "engine/Surfaces.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The plain values that carry the user's configuration and the record of signals. Every enumeration's raw value
// is its case name; that text is what files, URLs and packets carry. Raw-value lookups are exact
// (case-sensitive, untrimmed); anything else gives no case and the caller decides the fallback.
namespace vo {

// The model's enumerations, known to Qt's meta-object system so that the views can name their values. Each is
// used under its own name below (vo::StudioAgent, ...).
class ModelEnums {
    Q_GADGET
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

public:
    // The seven built-in agent tools. `cursor` is the tool shown as "Grok Build" (its hook file also serves Cursor).
    enum class StudioAgent { antigravity, hermes, claude, codex, cursor, gemini, opencode };
    Q_ENUM(StudioAgent)

    // The event of a signal and the key of an event rule.
    enum class VeskEventKind { done, approval, error };
    Q_ENUM(VeskEventKind)

    // How external "done" signals are thinned out by the delivery policy.
    enum class SignalCadence { calm, lively, focusQuiet };
    Q_ENUM(SignalCadence)

    // Whether the user agreed to pair a phone.
    enum class PairingIntent { never, granted };
    Q_ENUM(PairingIntent)

    // The finish of the application icon.
    enum class IconFinish { hermesGlass, titaniumHermes, titaniumGold, antigravityGlass, claudeGlass };
    Q_ENUM(IconFinish)

    // What became of a signal.
    enum class DeliveryOutcome { delivered, deferred, muted, noSurface, unavailable };
    Q_ENUM(DeliveryOutcome)

    // The engine's surfaces and display targets (vo::AuraSurface, vo::DisplayTarget) under the same values, for
    // the views to name.
    enum class AuraSurface { bezel, notch, pointer, window };
    Q_ENUM(AuraSurface)
    enum class DisplayTarget { all, cursor, main, window };
    Q_ENUM(DisplayTarget)
};

using StudioAgent = ModelEnums::StudioAgent;
using VeskEventKind = ModelEnums::VeskEventKind;
using SignalCadence = ModelEnums::SignalCadence;
using PairingIntent = ModelEnums::PairingIntent;
using IconFinish = ModelEnums::IconFinish;
using DeliveryOutcome = ModelEnums::DeliveryOutcome;

static_assert(int(ModelEnums::AuraSurface::window) == int(vo::AuraSurface::window) &&
              int(ModelEnums::AuraSurface::pointer) == int(vo::AuraSurface::pointer) &&
              int(ModelEnums::AuraSurface::notch) == int(vo::AuraSurface::notch));
static_assert(int(ModelEnums::DisplayTarget::window) == int(vo::DisplayTarget::window) &&
              int(ModelEnums::DisplayTarget::main) == int(vo::DisplayTarget::main) &&
              int(ModelEnums::DisplayTarget::cursor) == int(vo::DisplayTarget::cursor));

inline constexpr std::array<StudioAgent, 7> kAllStudioAgents{
    StudioAgent::antigravity, StudioAgent::hermes, StudioAgent::claude,  StudioAgent::codex,
    StudioAgent::cursor,      StudioAgent::gemini, StudioAgent::opencode};
inline constexpr std::array<VeskEventKind, 3> kAllVeskEventKinds{VeskEventKind::done, VeskEventKind::approval,
                                                                 VeskEventKind::error};
inline constexpr std::array<SignalCadence, 3> kAllSignalCadences{SignalCadence::calm, SignalCadence::lively,
                                                                 SignalCadence::focusQuiet};
inline constexpr std::array<IconFinish, 5> kAllIconFinishes{IconFinish::hermesGlass, IconFinish::titaniumHermes,
                                                            IconFinish::titaniumGold, IconFinish::antigravityGlass,
                                                            IconFinish::claudeGlass};

std::string_view rawValue(StudioAgent value);
std::string_view rawValue(VeskEventKind value);
std::string_view rawValue(SignalCadence value);
std::string_view rawValue(PairingIntent value);
std::string_view rawValue(IconFinish value);
std::string_view rawValue(DeliveryOutcome value);

std::optional<StudioAgent> studioAgentFromRaw(std::string_view text);
// The built-in agent a link's key names: trimmed, lower-cased, its raw value or one of its key forms
// ("grokbuild", "grok-build", "grok_build" give cursor).
std::optional<StudioAgent> studioAgentForKey(std::string_view key);
// What the application knows of a built-in tool: its row of the agent catalogue.
const AgentCatalogRow& catalogRow(StudioAgent agent);
std::optional<VeskEventKind> veskEventKindFromRaw(std::string_view text);
std::optional<SignalCadence> signalCadenceFromRaw(std::string_view text);
std::optional<PairingIntent> pairingIntentFromRaw(std::string_view text);
std::optional<IconFinish> iconFinishFromRaw(std::string_view text);
std::optional<DeliveryOutcome> deliveryOutcomeFromRaw(std::string_view text);

// The tolerant reader of event words in signal URLs: trimmed and lower-cased, then one of the accepted words
// ("finished", "waiting", "needs-input", "failed", ...); none for any other word, the empty one included.
std::optional<VeskEventKind> parseVeskEventKind(std::string_view word);

using SurfaceSet = std::set<AuraSurface>;

// The set of a surface list's members; order and repeats are lost.
SurfaceSet surfaceSet(const SurfaceList& surfaces);

// The surfaces of the first-run rules and of a missing preferences key: notch and pointer.
SurfaceSet notchAndPointer();

// The name of the notification that asks the application to open the studio.
std::string_view openStudioNotificationName();

// The settings of one event kind.
struct EventRule {
    Q_GADGET
    // The fields as the views read them.
    Q_PROPERTY(QString id READ qmlID)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QVariantList surfaces READ qmlSurfaces)
    Q_PROPERTY(QString paletteID READ qmlPaletteID)
    Q_PROPERTY(int durationMs READ qmlDurationMs)
    Q_PROPERTY(bool hapticsEnabled MEMBER hapticsEnabled)
    Q_PROPERTY(bool holdUntilFocused MEMBER holdUntilFocused)

public:
    std::string id = "done"; // the event kind's raw value; equals the key the rule is stored under
    bool enabled = true;
    SurfaceSet surfaces;
    std::string paletteID = "agent"; // "agent" or a palette id
    std::int64_t durationMs = 2200;  // 300...15000
    bool hapticsEnabled = false;
    bool holdUntilFocused = false;

    // The rule a kind starts with, over the given surfaces.
    static EventRule defaultRule(VeskEventKind kind, const SurfaceSet& surfaces);
    // The three default rules under "done", "approval" and "error".
    static std::map<std::string, EventRule> defaultRules(const SurfaceSet& surfaces);

    QString qmlID() const { return QString::fromStdString(id); }
    QVariantList qmlSurfaces() const; // Surface values in the order notch, bezel, window, pointer
    QString qmlPaletteID() const { return QString::fromStdString(paletteID); }
    int qmlDurationMs() const { return static_cast<int>(durationMs); }

    friend bool operator==(const EventRule&, const EventRule&) = default;
};

// A harness the user added, or that announced itself by an unknown agent key in a signal URL.
struct CustomAgent {
    std::string id;                   // slug: a-z, 0-9 and "-", at most 32 characters; the agent key its signals carry
    std::string displayName;          // 1 to 32 characters
    std::string paletteID = "hermes"; // "custom" or a catalogue palette id, never "agent"
    std::vector<std::string> customColors{"#38BDF8", "#A855F7"}; // 2 to 6 "#RRGGBB", used with "custom"
    std::string symbolName = "terminal";
    bool isLive = false;
    bool promptCopied = false;

    // The eight symbol names a harness may use as its glyph.
    static const std::vector<std::string>& symbolNames();

    // The repaired copy: slug id (else the slug of the name), trimmed name of at most 32 characters (else made
    // from the id, else "Custom Zovaz"), 2 to 6 valid colours, a known symbol, a catalogue or "custom" palette.
    CustomAgent normalized() const;

    friend bool operator==(const CustomAgent&, const CustomAgent&) = default;
};

// The whole persisted configuration ("preferences.json"). Keys in the file equal the field names.
struct ProPreferences {
    bool isEnabled = true;
    SurfaceSet activeSurfaces = notchAndPointer();
    SignalCadence cadence = SignalCadence::calm;
    DisplayTarget displayTarget = DisplayTarget::all;
    std::string selectedPaletteID = "hermes";
    std::vector<std::string> customColors{"#FFFFFF", "#BAE6FD", "#60A5FA"};
    std::vector<CustomAgent> customAgents;
    std::map<std::string, std::string> agentPaletteOverrides;
    std::map<std::string, std::vector<std::string>> agentCustomColors;
    std::int64_t durationMs = 2200;
    bool hapticsEnabled = true;
    std::map<std::string, EventRule> eventRules = EventRule::defaultRules(notchAndPointer());
    IconFinish iconFinish = IconFinish::hermesGlass;
    std::set<std::string> connectedAgentIDs;
    bool hasCompletedOnboarding = false;
    bool mirrorToPhone = false;
    PairingIntent pairingIntent = PairingIntent::never;
    std::string macID;
    bool hasEverPairedPhone = false;
    std::int64_t onboardingStep = 0;
    bool hasConfiguredCadence = false;
    bool hasDismissedSetupChecklist = false;
    bool hasTestedGlow = false;
    std::set<std::string> verifiedAgentIDs;
    std::set<std::string> wiredViaAskAgentIDs;
    std::set<std::string> pendingRestartAgentIDs;
    std::set<std::string> legacyCLIWarningAgentIDs;
    bool hasShownLoginNudge = false;

    // The value every missing key falls back to while reading (the member defaults above).
    static ProPreferences defaultValue();
    // The value a new installation, a reset and an unreadable file start from: no active surface, and the
    // default rules over all four surfaces.
    static ProPreferences initialValue();

    // Repairs every field in place (clamps, known ids only, valid colours, exactly the three event rules).
    void normalize();

    // "<base>/Vivad Ozuv/preferences.json", the current file, and "<base>/ZudadUvizIri/preferences.json", the
    // older location that is only ever read. (PreferencesFile.h)
    static std::filesystem::path fileURL(const std::filesystem::path& baseFolder);
    static std::filesystem::path legacyFileURL(const std::filesystem::path& baseFolder);

    // The tolerant reader: missing keys fall back to defaultValue(), a few wrong values are repaired, others
    // reject the data (none). Normalises before it answers.
    static std::optional<ProPreferences> decode(std::string_view bytes);

    // Writes the value (not normalised) to `file` atomically, pretty-printed with sorted keys, creating folders.
    // A file in the way that the reader would reject is moved aside first ("….corrupt"), never overwritten.
    void save(const std::filesystem::path& file, std::error_code& ec) const;

    friend bool operator==(const ProPreferences&, const ProPreferences&) = default;
};

// The most recent signal and its outcome.
struct LastSignal {
    Q_GADGET
    // The fields as the views read them.
    Q_PROPERTY(QString agentLabel READ qmlAgentLabel)
    Q_PROPERTY(vo::ModelEnums::VeskEventKind event MEMBER event)
    Q_PROPERTY(QString paletteName READ qmlPaletteName)
    Q_PROPERTY(vo::ModelEnums::DeliveryOutcome outcome MEMBER outcome)
    Q_PROPERTY(QString warningNote READ qmlWarningNote)

public:
    QUuid id;
    std::optional<StudioAgent> agent; // none for a custom harness
    std::string agentLabel;
    VeskEventKind event = VeskEventKind::done;
    std::string paletteName;
    SurfaceList surfaces;
    double date = 0; // seconds since 1 January 2001 00:00:00 UTC
    DeliveryOutcome outcome = DeliveryOutcome::unavailable;
    std::optional<std::string> session;
    std::optional<std::string> warningNote;

    QString qmlAgentLabel() const { return QString::fromStdString(agentLabel); }
    QString qmlPaletteName() const { return QString::fromStdString(paletteName); }
    QString qmlWarningNote() const { return QString::fromStdString(warningNote.value_or("")); }

    friend bool operator==(const LastSignal&, const LastSignal&) = default;
};

// Seconds between 1970-01-01 and 2001-01-01 (UTC), the epoch of the stored dates.
inline constexpr double kReferenceDateOffset = 978307200.0;

// The current time in seconds since 1 January 2001 UTC.
double referenceDateNow();

// JSON coding with the field names as keys; nlohmann's objects keep their keys sorted. Reading is done by the
// tolerant readers of PreferencesFile.h and LastSignalFile.h, not by from_json.
void to_json(nlohmann::json& j, StudioAgent value);
void to_json(nlohmann::json& j, VeskEventKind value);
void to_json(nlohmann::json& j, SignalCadence value);
void to_json(nlohmann::json& j, PairingIntent value);
void to_json(nlohmann::json& j, IconFinish value);
void to_json(nlohmann::json& j, DeliveryOutcome value);
void to_json(nlohmann::json& j, const EventRule& rule);
void to_json(nlohmann::json& j, const CustomAgent& agent);
void to_json(nlohmann::json& j, const ProPreferences& prefs);
void to_json(nlohmann::json& j, const LastSignal& record);

} // namespace vo

template <> struct std::hash<vo::CustomAgent> { std::size_t operator()(const vo::CustomAgent& agent) const noexcept; };
