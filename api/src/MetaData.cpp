#include "MetaData.h"

#include <algorithm>
#include <iterator>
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
    // Searched from the end: lists are released last child first, which makes each removal a
    // step instead of a walk over every child (a capture's snapshot can hold a million frames).
    const auto found = std::find(mChildren.rbegin(), mChildren.rend(), child);
    if (found != mChildren.rend()) {
        mChildren.erase(std::next(found).base());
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
