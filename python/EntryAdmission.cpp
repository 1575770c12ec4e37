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
    if (!gEnabled.load(std::memory_order_relaxed))
        return;
    switch (rule) {
    case Rule::Read:
        return;
    case Rule::Release:
        if (handed) {
            API::Detail::Engagement::AdmitRelease(object);
            return;
        }
        break;
    case Rule::ReleaseRoot:
        API::Detail::Engagement::AdmitRelease(object);
        return;
    case Rule::Use:
        break;
    }
    API::Detail::Engagement::Admit(object);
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
    gEnabled.store(on, std::memory_order_relaxed);
}

} // namespace PythonBinding
