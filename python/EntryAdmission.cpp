#include "EntryAdmission.h"

#include <atomic>
#include <memory>

#include "ChildObject.h"
#include "Engagement.h"
#include "LiveObjects.h"
#include "Packetvane.h"
#include "PythonException.h"
#include "WaitInterruption.h"

namespace PythonBinding {

__thread EntryAdmission::Call* EntryAdmission::tTop = nullptr;

namespace {
std::uint64_t gWalked = 0; // under the interpreter lock
} // namespace

std::uint64_t EntryAdmission::RecordsWalked() noexcept
{
    return gWalked;
}

bool EntryAdmission::RaiseCaught() noexcept
{
    SetPythonException();
    return false;
}

void EntryAdmission::Leave(unsigned long long token) noexcept
{
    API::Detail::Engagement::Leave(token);
}

void EntryAdmission::Waited() noexcept
{
    LiveObjects::Instance().ReleaseDropped();
}

void EntryAdmission::DropElements(std::vector<Used>* elements) noexcept
{
    {
        API::Detail::Engagement::Many many;
        for (const Used& element : *elements)
            many.Leave(element.token);
    }
    delete elements;
}

bool EntryAdmission::ExpectElementsOrRaise(std::size_t count, Rule rule, Call& own) noexcept
{
    // A removal does not use what it releases (Records).
    if (!own.mLinked || count == 0 || rule == Rule::Release || rule == Rule::ReleaseRoot)
        return true;
    try {
        if (own.mElements == nullptr)
            own.mElements = new std::vector<Used>();
        own.mElements->reserve(own.mElements->size() + count);
        return true;
    } catch (...) {
        return RaiseCaught();
    }
}

namespace {

/// Engages the record for the waiting call at `depth`, unless it is engaged already or its object
/// is no longer the one followed at its address (destroyed by the call itself meanwhile).
void Enter(API::Detail::Engagement::Many& many, EntryAdmission::Used& record, unsigned depth, std::uint64_t& walked)
{
    using API::Detail::Engagement;
    ++walked;
    if (record.token != 0 || record.node == nullptr)
        return;
    if (LiveObjects::Instance().IdentityOf(record.object) != record.identity) {
        record.node = nullptr;
        return;
    }
    record.token = many.EnterAt(*record.node, record.read ? Engagement::Kind::Read : Engagement::Kind::Use, depth);
}

} // namespace

void EntryAdmission::EnterUsed() noexcept
{
    const unsigned depth = Korvanta::RPC::WaitInterruption::Depth();
    if (depth == 0)
        return;
    // Every record not engaged yet is the waiting call's: a call of a shallower level had its own
    // engaged by the check that ran the waiting call's level. The records of a call are all made
    // before it runs: once a check engaged them all, the later checks of its waits stop there,
    // so that a call handed a long list walks it once, not once per check.
    try {
        API::Detail::Engagement::Many many;
        for (Call* call = tTop; call != nullptr && !call->mEntered; call = call->mPrevious) {
            Enter(many, call->mUsed, depth - 1, gWalked);
            if (call->mElements != nullptr)
                for (Used& element : *call->mElements)
                    Enter(many, element, depth - 1, gWalked);
            call->mEntered = true;
        }
    } catch (...) {
        // Memory exhausted: the rest stay out.
    }
}

void EntryAdmission::Admit(const API::MetaData& object, Rule rule, bool handed)
{
    using API::Detail::Engagement;
    if (!sEnabled.load(std::memory_order_relaxed))
        return;
    switch (rule) {
    case Rule::Read:
        return;
    case Rule::Release:
        if (handed) {
            Engagement::AdmitRelease(object);
            return;
        }
        break;
    case Rule::ReleaseRoot:
        Engagement::AdmitRelease(object);
        return;
    case Rule::Use:
        break;
    }
    Engagement::Admit(object);
}

bool EntryAdmission::AdmitOrRaise(const API::MetaData* object, Rule rule, bool handed) noexcept
{
    if (object == nullptr)
        return true;
    try {
        Admit(*object, rule, handed);
        return true;
    } catch (...) {
        SetPythonException();
        return false;
    }
}

bool EntryAdmission::AdmitWithoutObjectOrRaise(Rule rule) noexcept
{
    if (rule != Rule::ReleaseRoot)
        return true;
    try {
        const std::shared_ptr<API::ChildObject<API::Packetvane>>& root = API::Detail::GetPVPtr();
        return AdmitOrRaise(root ? root->Get() : nullptr, rule, false);
    } catch (...) {
        SetPythonException();
        return false;
    }
}

void EntryAdmission::Enable(bool on) noexcept
{
    sEnabled.store(on, std::memory_order_relaxed);
}

void EntryAdmission::CopyHanded(bool on) noexcept
{
    sCopiesHanded.store(on, std::memory_order_relaxed);
}

} // namespace PythonBinding
