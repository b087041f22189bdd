#pragma once
#include <optional>
#include <string>
#include <string_view>

// What the last cloud-database outcome says about the record schema and the user's account, and how a failed
// request is read into it. In their own namespace: the store's port carries a plain enumeration of the same name
// (the kind alone, in the same order as `Kind`).
namespace vo::cloud {

// A failed cloud-database request. `code` is the database's own error code when the failure came from the
// database; none for any other failure (for instance one of the local machinery).
struct CloudError {
    std::optional<int> code;
    std::string message;

    static constexpr int notAuthenticated = 9;
    static constexpr int unknownItem = 11;
    static constexpr int invalidArguments = 12;
    static constexpr int accountTemporarilyUnavailable = 36;

    static CloudError withCode(int c, std::string text = {}) { return CloudError{c, std::move(text)}; }
    bool hasCode(int c) const { return code && *code == c; }
};

struct CloudSchemaState {
    enum class Kind { recordTypeMissing, indexMissing, unknown, ready, noAccount, transient };

    Kind kind = Kind::unknown;
    std::string recordType; // only for recordTypeMissing and indexMissing

    static CloudSchemaState recordTypeMissing(std::string_view type) {
        return {Kind::recordTypeMissing, std::string(type)};
    }
    static CloudSchemaState indexMissing(std::string_view type) { return {Kind::indexMissing, std::string(type)}; }
    static CloudSchemaState unknown() { return {Kind::unknown, {}}; }
    static CloudSchemaState ready() { return {Kind::ready, {}}; }
    static CloudSchemaState noAccount() { return {Kind::noAccount, {}}; }
    static CloudSchemaState transient() { return {Kind::transient, {}}; }

    bool operator==(const CloudSchemaState& other) const {
        if (kind != other.kind) return false;
        const bool hasPayload = kind == Kind::recordTypeMissing || kind == Kind::indexMissing;
        return !hasPayload || recordType == other.recordType;
    }
    bool canSync() const { return kind == Kind::unknown || kind == Kind::ready || kind == Kind::transient; }
    bool needsSchemaDeploy() const { return kind == Kind::recordTypeMissing || kind == Kind::indexMissing; }
};

// Reads a failed request concerning records of `recordType`. An unknown item also means "no such record" on a
// fetch: callers that fetch decide that case themselves before calling this.
CloudSchemaState classifyCloudError(const CloudError& error, std::string_view recordType);

} // namespace vo::cloud
