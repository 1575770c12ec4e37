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
    // Children of this node that are still listed (a holder copy kept them alive) lose their
    // parent instead of pointing at a dead node; foreign children keep theirs.
    for (MetaData* child : mChildren) {
        if (mForeignChildren == nullptr || mForeignChildren->count(child) == 0) {
            child->mParent = nullptr;
            child->mListedByParent = false;
        }
    }
}

bool MetaData::Lists(const MetaData* child) const noexcept
{
    // A child of this node carries the answer itself; any other node (every child the library
    // registers is of the first kind) is looked up in the set of foreign children.
    if (child != nullptr && child->mParent == this) {
        return child->mListedByParent;
    }
    return mForeignChildren != nullptr && mForeignChildren->count(child) != 0;
}

void MetaData::RegisterChild(MetaData* child)
{
    if (Lists(child)) {
        throw std::runtime_error("RegisterChild: object already registered.");
    }
    if (child != nullptr && child->mParent == this) {
        mChildren.push_back(child);
        child->mListedByParent = true;
        return;
    }
    if (mForeignChildren == nullptr) {
        mForeignChildren = std::make_unique<std::unordered_set<const MetaData*>>();
    }
    mForeignChildren->insert(child);
    try {
        mChildren.push_back(child);
    } catch (...) {
        mForeignChildren->erase(child);
        throw;
    }
}

void MetaData::UnregisterChild(MetaData* child) noexcept
{
    if (!Lists(child)) {
        return;
    }
    if (child != nullptr && child->mParent == this) {
        child->mListedByParent = false;
    } else {
        mForeignChildren->erase(child);
    }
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
