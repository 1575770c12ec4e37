#include "MetaData.h"

#include <algorithm>
#include <stdexcept>

namespace API {

MetaData::MetaData(MetaData* parent, const std::string& name) : mParent(parent), mName(name)
{
    if (mParent != nullptr) {
        mParent->RegisterChild(this);
    }
}

MetaData::~MetaData()
{
    if (mParent != nullptr) {
        mParent->UnregisterChild(this);
    }
    for (MetaData* child : mChildren) {
        child->mParent = nullptr;
    }
}

void MetaData::RegisterChild(MetaData* child)
{
    if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end()) {
        throw std::runtime_error("RegisterChild: object already registered.");
    }
    mChildren.push_back(child);
}

void MetaData::UnregisterChild(MetaData* child) noexcept
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end()) {
        mChildren.erase(found);
    }
}

void MetaData::RegisterAttributeImpl(const std::string& name, AttributeGetter getter)
{
    mAttributeGetters[name] = std::move(getter);
}

void MetaData::UnregisterAttribute(const std::string& name) noexcept
{
    mAttributeGetters.erase(name);
}

}  // namespace API
