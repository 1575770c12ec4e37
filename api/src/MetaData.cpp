#include "MetaData.h"

#include <new>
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
        if (mUnlistedByParent) {
            mParent->DropUnlisted(this);
        } else {
            mParent->TakeOffList(this);
        }
    }
    // Children of this node that are still alive (a holder copy kept them), listed or not, lose
    // their parent instead of pointing at a dead node; foreign children keep theirs.
    for (MetaData* child : mChildren) {
        if (IsOwn(child)) {  // never a freed place: the marker has no parent
            child->mParent = nullptr;
            child->mListedByParent = false;
        }
    }
    if (mUnlisted != nullptr) {
        for (MetaData* child : *mUnlisted) {
            child->mParent = nullptr;
            child->mUnlistedByParent = false;
        }
    }
}

MetaData* MetaData::FreePlace() noexcept
{
    // A node of its own that no list can hold: it is never registered anywhere. It lives in
    // static storage, so that the first removal allocates nothing, and it is never destroyed,
    // so that lists released while the process exits can still tell it apart.
    alignas(MetaData) static unsigned char storage[sizeof(MetaData)];
    static MetaData* const marker = new (storage) MetaData(nullptr, std::string());
    return marker;
}

bool MetaData::Lists(const MetaData* child) const noexcept
{
    // A child of this node carries the answer itself; any other node (every child the library
    // registers is of the first kind) is looked up in the map of foreign children.
    if (IsOwn(child)) {
        return child->mListedByParent;
    }
    return mForeignChildren != nullptr && mForeignChildren->count(child) != 0;
}

void MetaData::RegisterChild(MetaData* child)
{
    if (Lists(child)) {
        throw std::runtime_error("RegisterChild: object already registered.");
    }
    const std::size_t place = mChildren.size();
    if (IsOwn(child)) {
        mChildren.push_back(child);
        if (child->mUnlistedByParent) {
            DropUnlisted(child);
        }
        child->mListedByParent = true;
        child->mPlaceInParent = place;
        return;
    }
    if (mForeignChildren == nullptr) {
        mForeignChildren = std::make_unique<std::unordered_map<const MetaData*, std::size_t>>();
    }
    mForeignChildren->emplace(child, place);
    try {
        mChildren.push_back(child);
    } catch (...) {
        mForeignChildren->erase(child);
        throw;
    }
}

void MetaData::UnregisterChild(MetaData* child) noexcept
{
    if (TakeOffList(child)) {
        KeepUnlisted(child);
    }
}

bool MetaData::TakeOffList(MetaData* child) noexcept
{
    if (!Lists(child)) {
        return false;
    }
    std::size_t place = 0;
    const bool own = IsOwn(child);
    if (own) {
        child->mListedByParent = false;
        place = child->mPlaceInParent;
    } else {
        const auto found = mForeignChildren->find(child);
        place = found->second;
        mForeignChildren->erase(found);
    }
    // The place is freed, not erased: the others keep theirs. Freed places at the end go at
    // once, so that a list released last child first never holds one; the rest go when half of
    // the list is free, which keeps each removal a step on average, or when the list is read.
    MetaData* const freed = FreePlace();
    mChildren[place] = freed;
    ++mRemoved;
    while (!mChildren.empty() && mChildren.back() == freed) {
        mChildren.pop_back();
        --mRemoved;
    }
    if (2 * mRemoved > mChildren.size()) {
        CloseUp();
    }
    return own;
}

void MetaData::KeepUnlisted(MetaData* child) noexcept
{
    try {
        if (mUnlisted == nullptr) {
            mUnlisted = std::make_unique<std::vector<MetaData*>>();
        }
        mUnlisted->push_back(child);
    } catch (...) {
        // Not known here, it could not be told of this node's death: it goes without its parent.
        child->mParent = nullptr;
        return;
    }
    child->mUnlistedByParent = true;
    child->mPlaceInParent = mUnlisted->size() - 1;
}

void MetaData::DropUnlisted(MetaData* child) noexcept
{
    // The last one takes the place of the one that goes: the order of these does not count.
    std::vector<MetaData*>& unlisted = *mUnlisted;
    MetaData* const last = unlisted.back();
    unlisted[child->mPlaceInParent] = last;
    last->mPlaceInParent = child->mPlaceInParent;
    unlisted.pop_back();
    child->mUnlistedByParent = false;
}

void MetaData::CloseUp() const noexcept
{
    MetaData* const freed = FreePlace();
    std::size_t kept = 0;
    for (MetaData* child : mChildren) {
        if (child == freed) {
            continue;
        }
        if (IsOwn(child)) {
            child->mPlaceInParent = kept;
        } else {
            mForeignChildren->find(child)->second = kept;
        }
        mChildren[kept++] = child;
    }
    mChildren.resize(kept);
    mRemoved = 0;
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
