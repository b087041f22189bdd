#pragma once
#include "app/companion/CloudDatabase.h"
#include "platform/TaskScheduler.h"

#include <algorithm>
#include <map>
#include <set>

namespace vo {

// A private cloud database held in memory for tests. Every completion is delivered through the scheduler after
// `latency` seconds, so a fake clock decides when answers arrive. Faults can be switched on: the account lost
// (code 9 on every request), record types not deployed (code 11), queries without their index (code 12), a
// failing account question, and failures of single records. `phoneAcknowledges` plays the phone's part.
class InMemoryCloudDatabase final : public CloudDatabase {
public:
    explicit InMemoryCloudDatabase(TaskScheduler& scheduler) : scheduler_(scheduler) {}

    double latency = 0.05;
    std::optional<CloudAccountStatus> account = CloudAccountStatus::available;
    std::optional<CloudError> accountQuestionFails;
    bool accountLost = false;
    std::set<std::string> undeployedTypes;
    std::set<std::string> typesWithoutIndex;
    // Failures of single records: in a save, as a query entry, or as the record's part of a modify.
    std::map<std::string, CloudError> recordFailures;
    // Fetches of these records fail with the error.
    std::map<std::string, CloudError> fetchFailures;
    // Every request fails with this error (for instance a temporary outage).
    std::optional<CloudError> everyRequestFails;

    std::map<std::string, CloudRecord> records;

    // Requests made, by kind.
    int accountQuestions = 0, fetches = 0, saves = 0, queries = 0, modifies = 0;
    std::vector<std::string> deleted;
    std::optional<CloudSavePolicy> lastSavePolicy;

    // The phone sets "acked" to 1; false when there is no such record.
    bool phoneAcknowledges(const std::string& recordName) {
        auto it = records.find(recordName);
        if (it == records.end()) return false;
        it->second.fields["acked"] = std::int64_t(1);
        return true;
    }

    void
    accountStatus(std::function<void(std::optional<CloudAccountStatus>, std::optional<CloudError>)> done) override {
        ++accountQuestions;
        auto status = account;
        auto error = accountQuestionFails;
        later([done, status, error]() { done(error ? std::nullopt : status, error); });
    }

    void fetch(const std::string& recordName, std::function<void(CloudFetchResult)> done) override {
        ++fetches;
        CloudFetchResult result;
        if (auto e = failure(std::nullopt, std::nullopt))
            result.error = e;
        else if (auto f = fetchFailures.find(recordName); f != fetchFailures.end())
            result.error = f->second;
        else if (auto it = records.find(recordName); it != records.end())
            result.record = it->second;
        else
            result.error = CloudError::withCode(CloudError::unknownItem, "Record not found");
        later([done, result]() { done(result); });
    }

    void save(const CloudRecord& record, std::function<void(std::optional<CloudError>)> done) override {
        ++saves;
        std::optional<CloudError> error = failure(record.recordType, record.recordName);
        if (!error) records[record.recordName] = record;
        later([done, error]() { done(error); });
    }

    void query(const std::string& recordType, int limit, const std::optional<std::string>& cursor,
               std::function<void(CloudQueryResult)> done) override {
        ++queries;
        CloudQueryResult result;
        if (auto e = failure(recordType, std::nullopt)) {
            result.error = e;
        } else if (typesWithoutIndex.count(recordType)) {
            result.error = CloudError::withCode(CloudError::invalidArguments, "Field is not marked queryable");
        } else {
            // Pages run in record-name order; the cursor is the last name handed out.
            for (auto it = cursor ? records.upper_bound(*cursor) : records.begin(); it != records.end(); ++it) {
                if (it->second.recordType != recordType) continue;
                if (int(result.results.size()) == limit) {
                    result.cursor = std::prev(it)->first;
                    break;
                }
                if (auto f = recordFailures.find(it->first); f != recordFailures.end())
                    result.results.emplace_back(f->second);
                else
                    result.results.emplace_back(it->second);
            }
            // The last page handed out exactly `limit` records: no cursor when nothing follows.
        }
        later([done, result]() { done(result); });
    }

    void modify(const std::vector<CloudRecord>& toSave, const std::vector<std::string>& toDelete,
                CloudSavePolicy policy, bool atomic, std::function<void(CloudModifyResult)> done) override {
        ++modifies;
        lastSavePolicy = policy;
        CloudModifyResult result;
        for (const auto& r : toSave)
            if (auto e = failure(r.recordType, std::nullopt)) {
                result.error = e;
                break;
            }
        if (!result.error && everyRequestFails) result.error = everyRequestFails;
        if (!result.error) {
            bool anyFailed = false;
            for (const auto& r : toSave)
                if (auto f = recordFailures.find(r.recordName); f != recordFailures.end()) {
                    result.perRecord[r.recordName] = f->second;
                    anyFailed = true;
                }
            for (const auto& name : toDelete)
                if (auto f = recordFailures.find(name); f != recordFailures.end()) {
                    result.perRecord[name] = f->second;
                    anyFailed = true;
                }
            if (!(atomic && anyFailed)) {
                for (const auto& r : toSave) {
                    if (result.perRecord.count(r.recordName)) continue;
                    auto& stored = records[r.recordName];
                    if (stored.recordName.empty())
                        stored = r;
                    else
                        for (const auto& [key, value] : r.fields) stored.fields[key] = value;
                    result.perRecord[r.recordName] = std::nullopt;
                }
                for (const auto& name : toDelete) {
                    if (result.perRecord.count(name)) continue;
                    records.erase(name);
                    deleted.push_back(name);
                    result.perRecord[name] = std::nullopt;
                }
            }
        }
        later([done, result]() { done(result); });
    }

private:
    std::optional<CloudError> failure(const std::optional<std::string>& recordType,
                                      const std::optional<std::string>& recordName) const {
        if (accountLost) return CloudError::withCode(CloudError::notAuthenticated, "Not authenticated");
        if (everyRequestFails) return everyRequestFails;
        if (recordType && undeployedTypes.count(*recordType))
            return CloudError::withCode(CloudError::unknownItem, "Did not find record type");
        if (recordName)
            if (auto f = recordFailures.find(*recordName); f != recordFailures.end()) return f->second;
        return std::nullopt;
    }

    void later(std::function<void()> task) { scheduler_.schedule(latency, std::move(task)); }

    TaskScheduler& scheduler_;
};

} // namespace vo
