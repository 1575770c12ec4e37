#include "RefreshFunctions.h"

#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "AbstractRefreshableResult.h"
#include "Exception.h"
#include "StringUtils.h"

namespace API {
namespace Detail {

std::unordered_map<std::type_index, RefreshFunction> gRefreshFunctions;

void RegisterRefreshFunction(std::type_index type, RefreshFunction function)
{
    gRefreshFunctions[type] = function;
}

std::vector<std::shared_ptr<AbstractAsyncResult>> RefreshResults(const Korvanta::RPC::RequestSender& server,
                                                                 const std::vector<AbstractRefreshableResult*>& results)
{
    struct Group {
        RefreshFunction refresh;
        std::vector<AbstractRefreshableResult*> objects;
    };
    std::vector<Group> groups;
    std::unordered_map<std::type_index, std::size_t> groupOfType;
    // A result listed again is refreshed once, at its first place: a second entry would ask a
    // capture for the frames from the same offset again and merge a history's samples twice.
    std::unordered_set<const AbstractRefreshableResult*> listed;
    for (AbstractRefreshableResult* result : results) {
        if (result == nullptr)
            throw std::bad_typeid();
        if (!listed.insert(result).second)
            continue;
        const std::type_index type = typeid(*result);
        auto found = groupOfType.find(type);
        if (found == groupOfType.end()) {
            // A type without a function would have nothing to call: refuse the whole refresh
            // before any group is sent.
            auto entry = gRefreshFunctions.find(type);
            if (entry == gRefreshFunctions.end() || entry->second == nullptr)
                throw PrivateExceptions::NotImplemented("bulk refresh of " + Demangle(type.name()));
            found = groupOfType.emplace(type, groups.size()).first;
            groups.push_back(Group{entry->second, {}});
        }
        groups[found->second].objects.push_back(result);
    }

    std::vector<std::shared_ptr<AbstractAsyncResult>> pending;
    pending.reserve(groups.size());
    for (const Group& group : groups)
        pending.push_back(group.refresh(server, group.objects));
    return pending;
}

} // namespace Detail
} // namespace API
