#pragma once
#include "shared/CloudSchemaState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The user's private cloud database, as much of it as the mirror uses: the account's status, and records of the
// default zone read, written, queried and deleted. Every completion runs later, on the main thread.
namespace vo {

using cloud::CloudError;

// A date field, in seconds since 1970-01-01 00:00 UTC.
struct CloudDate {
    double epoch = 0;
    bool operator==(const CloudDate&) const = default;
};

using CloudValue = std::variant<std::string, std::int64_t, CloudDate>;

struct CloudRecord {
    std::string recordType;
    std::string recordName;
    std::map<std::string, CloudValue> fields;

    bool operator==(const CloudRecord&) const = default;
    const std::int64_t* integer(const std::string& key) const;
    const CloudDate* date(const std::string& key) const;
    const std::string* text(const std::string& key) const;
};

// The account statuses the database answers, by their numbers.
enum class CloudAccountStatus {
    couldNotDetermine = 0,
    available = 1,
    restricted = 2,
    noAccount = 3,
    temporarilyUnavailable = 4
};

// How a modify request saves records: only when unchanged on the server, or the changed keys whatever the
// server holds.
enum class CloudSavePolicy { ifServerRecordUnchanged = 0, changedKeys = 1 };

struct CloudFetchResult {
    std::optional<CloudRecord> record;
    std::optional<CloudError> error;
};

struct CloudQueryResult {
    // One entry per matched record, each a record or its own failure.
    std::vector<std::variant<CloudRecord, CloudError>> results;
    // Where the next page starts; none when this was the last.
    std::optional<std::string> cursor;
    std::optional<CloudError> error;
};

struct CloudModifyResult {
    std::optional<CloudError> error;
    // The outcome of each record named in the request (none: saved or deleted).
    std::map<std::string, std::optional<CloudError>> perRecord;
};

class CloudDatabase {
public:
    virtual ~CloudDatabase() = default;

    virtual void
    accountStatus(std::function<void(std::optional<CloudAccountStatus>, std::optional<CloudError>)> done) = 0;
    virtual void fetch(const std::string& recordName, std::function<void(CloudFetchResult)> done) = 0;
    virtual void save(const CloudRecord& record, std::function<void(std::optional<CloudError>)> done) = 0;
    // Records of one type in no particular order, at most `limit` per page; `cursor` continues an earlier page.
    virtual void query(const std::string& recordType, int limit, const std::optional<std::string>& cursor,
                       std::function<void(CloudQueryResult)> done) = 0;
    virtual void modify(const std::vector<CloudRecord>& toSave, const std::vector<std::string>& toDelete,
                        CloudSavePolicy policy, bool atomic, std::function<void(CloudModifyResult)> done) = 0;
};

} // namespace vo
