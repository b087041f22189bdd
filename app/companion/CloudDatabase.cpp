/*
 * Gives typed read access to a cloud record's fields through pointers into the record's own map.
 */
#include "app/companion/CloudDatabase.h"

namespace vo {

namespace {

template <typename T> const T* field(const CloudRecord& record, const std::string& key) {
    auto it = record.fields.find(key);
    // A field of another type reads like a missing one: a text asked for as an integer gives null.
    return it == record.fields.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

const std::int64_t* CloudRecord::integer(const std::string& key) const { return field<std::int64_t>(*this, key); }
const CloudDate* CloudRecord::date(const std::string& key) const { return field<CloudDate>(*this, key); }
const std::string* CloudRecord::text(const std::string& key) const { return field<std::string>(*this, key); }

} // namespace vo
