#include "EntryAdmission.h"

#include <atomic>

#include "Engagement.h"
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

void EntryAdmission::Enable(bool on) noexcept
{
    gEnabled.store(on, std::memory_order_relaxed);
}

} // namespace PythonBinding
