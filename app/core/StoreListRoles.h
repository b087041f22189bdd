#pragma once
#include "app/core/StoreListModels.h"

#include <string>
#include <vector>

// What each row of the studio's lists reads from the store: the store builds its lists from these.
namespace vo {

class ProStore;

std::vector<StoreListModel::Role> agentListRoles(const ProStore& store);
std::vector<StoreListModel::Role> customAgentListRoles(const ProStore& store, const std::vector<std::string>& ids);
std::vector<std::string> customAgentListIDs(const ProStore& store);
std::vector<StoreListModel::Role> paletteListRoles(const ProStore& store);

} // namespace vo
