/*
 * Reads a failed request's code into a schema or account state. Failures without a code and codes
 * not listed become transient, a state in which canSync still holds.
 */
#include "shared/CloudSchemaState.h"

namespace vo::cloud {

CloudSchemaState classifyCloudError(const CloudError& error, std::string_view recordType) {
    if (!error.code) return CloudSchemaState::transient();
    switch (*error.code) {
    case CloudError::notAuthenticated:
    case CloudError::accountTemporarilyUnavailable: return CloudSchemaState::noAccount();
    case CloudError::unknownItem: return CloudSchemaState::recordTypeMissing(recordType);
    case CloudError::invalidArguments: return CloudSchemaState::indexMissing(recordType);
    default: return CloudSchemaState::transient();
    }
}

} // namespace vo::cloud
