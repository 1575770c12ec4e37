#include "EntryAdmission.h"

#include <atomic>
#include <memory>

#include "ChildObject.h"
#include "Engagement.h"
#include "Packetvane.h"
#include "PythonException.h"

namespace PythonBinding {

namespace {

std::atomic<bool> gEnabled{true};

} // namespace

void EntryAdmission::Admit(const API::MetaData& object, Rule rule, bool handed)
{
    using API::Detail::Engagement;
    if (!gEnabled.load(std::memory_order_relaxed))
        return;
    // The root is only read: a call on it uses the objects it names, not the whole tree.
    Engagement::Kind use = object.GetMetaDataParent() == nullptr ? Engagement::Kind::Read : Engagement::Kind::Use;
    switch (rule) {
    case Rule::Read:
        break;
    case Rule::Release:
        if (handed) {
            // Released by the call: its teardown engages it.
            Engagement::AdmitRelease(object);
            return;
        }
        // A removal reads its own object after the teardown, which keeps the object alive and
        // refuses what would change the subtree it finishes: nothing more is refused for it.
        Engagement::Admit(object);
        use = Engagement::Kind::Read;
        break;
    case Rule::ReleaseRoot:
        Engagement::AdmitRelease(object);
        return;
    case Rule::Use:
        Engagement::Admit(object);
        break;
    }
    Engagement::Defer(object, use);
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

EntryAdmission::Call::Call() noexcept : mMark(API::Detail::Engagement::Call::Mark())
{
}

EntryAdmission::Call::~Call()
{
    API::Detail::Engagement::Call::End(mMark);
}

void EntryAdmission::Enable(bool on) noexcept
{
    gEnabled.store(on, std::memory_order_relaxed);
}

} // namespace PythonBinding
