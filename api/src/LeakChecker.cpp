#include "LeakChecker.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "CountedInstance.h"
#include "StringUtils.h"

namespace API {

namespace {

// Set once the registry has been destroyed at exit; a plain flag stays readable for objects
// that die even later, which then simply are not tracked any more.
bool gInstancesDestroyed = false;

struct InstanceRegistry
{
    ~InstanceRegistry() { gInstancesDestroyed = true; }

    // Hashed, so that an object's birth and death take a step however many objects live; the
    // report sorts them.
    std::unordered_set<CountedInstance*> instances;
};

InstanceRegistry& Instances()
{
    static InstanceRegistry gInstances;
    return gInstances;
}

// Built while the module loads, so that it is destroyed after the checker.
[[maybe_unused]] const bool gInstancesReady = (Instances(), true);

}  // namespace

LeakChecker& LeakChecker::Instance()
{
    // The registry must outlive the checker: build it first, so that its destructor runs later.
    Instances();
    static LeakChecker checker;
    return checker;
}

void LeakChecker::Push(CountedInstance* instance)
{
    if (!gInstancesDestroyed) {
        Instances().instances.insert(instance);
    }
}

void LeakChecker::Pop(CountedInstance* instance) noexcept
{
    if (!gInstancesDestroyed) {
        Instances().instances.erase(instance);
    }
}

void LeakChecker::ReportLeaks()
{
    if (gInstancesDestroyed || Instances().instances.empty()) {
        return;
    }
    std::vector<CountedInstance*> leaked(Instances().instances.begin(), Instances().instances.end());
    std::sort(leaked.begin(), leaked.end(), std::less<CountedInstance*>());
    std::cerr << std::endl;
    std::cerr << "*** Leaks detected! ***" << std::endl;
    for (CountedInstance* instance : leaked) {
        std::cerr << static_cast<const void*>(instance) << " " << Demangle(typeid(*instance).name())
                  << std::endl;
    }
    std::cerr << std::endl;
}

LeakChecker::~LeakChecker()
{
    try {
        ReportLeaks();
    } catch (...) {
        // Nothing sensible is left to do with a failure this late in the process.
    }
}

}  // namespace API
