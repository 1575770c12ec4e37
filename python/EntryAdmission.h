#pragma once

#include <string_view>

#include <cstddef>

#include "MetaData.h"

namespace PythonBinding {

/// Where a script's call enters the module, it is admitted by the object model's rule for calls
/// made during another call's wait (see API::AbstractObject) before any library code runs: a call
/// that can change what the library or a server holds is admitted as a call on its object and on
/// every library object it is handed, so that an operation that keeps a value before its request
/// reaches the request road cannot leave a refused call's change behind. Calls that only read what
/// the library holds (getters, lookups, counts, a result already built, saving it to a file) are
/// not admitted here: they stay open to a signal handler during a wait, and a read that has to
/// ask a server is admitted on the road like every request.
///
/// Every call, admitted or not, then uses its object and every object it is handed (but those a
/// removal releases) for its whole length: they are engaged for the call's span (Call), so that
/// their destruction during any of the call's waits ends it with objects gone (ReferenceError)
/// before it reads them again, and a call that would change them or an object below them is
/// refused meanwhile. The process's root is only read: a call on it uses what it names.
class EntryAdmission
{
public:
    /// The span of a wrapper's call: the engagements of its objects end with it (every object
    /// argument's conversion holds one, all made where the wrapper begins).
    class Call
    {
    public:
        /// Marks the call's start. Does not block; does not throw.
        Call() noexcept;
        /// Ends the engagements made since the mark. Does not block; does not throw.
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        std::size_t mMark;
    };

    /// How a wrapper's call is admitted, chosen from the wrapper's name.
    enum class Rule {
        Read,        ///< reads only: not admitted at entry (its objects are still used)
        Use,         ///< a call on its object and on every object it is handed
        Release,     ///< a removal: a call on its object, and the release of each object it is handed
        ReleaseRoot, ///< a function with no object that ends the process's root: the root's release
    };

    /// The rule of the wrapper named `symbol` ("Class_Method", or a module function's name):
    /// ReleaseRoot for the end of the root ("...DestroyInstance"); Read for getters ("...Get",
    /// "...GetBy...", "Get..."), questions ("Is...", "...IsEnabled", "Has..."), counts, saves to
    /// files, texts of values ("Convert...", "Parse...", "...ToString") and the container protocol
    /// ("__len__"...); Release for removals ("...Remove", "...Destroy") but that of a group's
    /// members, which releases nothing; Use for every other call. Evaluated when the module is
    /// compiled. Does not block; does not throw.
    static constexpr Rule RuleOf(std::string_view symbol) noexcept
    {
        const std::size_t underscore = symbol.find('_');
        const std::string_view method = underscore == std::string_view::npos ? symbol : symbol.substr(underscore + 1);
        if (method == "DestroyInstance")
            return Rule::ReleaseRoot;
        if (EndsWith(method, "Get") || Contains(method, "GetBy") || StartsWith(method, "Get") ||
            StartsWith(method, "Is") || Contains(method, "IsEnabled") || Contains(method, "IsSupported") ||
            Contains(method, "IsOwner") || StartsWith(method, "Has") || EndsWith(method, "Count") ||
            EndsWith(method, "Save") || StartsWith(method, "Convert") || StartsWith(method, "Parse") ||
            EndsWith(method, "ToString") || StartsWith(method, "_"))
            return Rule::Read;
        if ((EndsWith(method, "Remove") || EndsWith(method, "Destroy")) && !StartsWith(method, "Members"))
            return Rule::Release;
        return Rule::Use;
    }

    /// Admits the call on `object` under `rule`, then engages the object for the span of the
    /// calling wrapper's Call: `handed` tells an object the call is handed (an argument, or an
    /// element of a list argument) from the call's own object. Does not block; throws
    /// API::ReentrantCall to refuse the call (nothing engaged then), std::bad_alloc.
    static void Admit(const API::MetaData& object, Rule rule, bool handed);

    /// Admit for a wrapper: true when the call is admitted (or `object` is null, no object of the
    /// tree); false with the refusal set as the pending Python exception. Must be called with the
    /// interpreter lock held. Does not block; does not throw.
    static bool AdmitOrRaise(const API::MetaData* object, Rule rule, bool handed) noexcept;

    /// Admits a call of a wrapper that is handed no object as what it destroys: under ReleaseRoot,
    /// the release of the process's root (built first if it never was, as the call would build
    /// it; nothing once it has ended); other rules admit nothing here. True when admitted; false
    /// with the refusal set as the pending Python exception. Must be called with the interpreter
    /// lock held. Does not block; does not throw.
    static bool AdmitWithoutObjectOrRaise(Rule rule) noexcept;

    /// The name of a rule as the module's manifest shows it: "read", "use", "release",
    /// "release-root". Does not block; does not throw.
    static constexpr std::string_view NameOf(Rule rule) noexcept
    {
        switch (rule) {
        case Rule::Read:
            return "read";
        case Rule::Use:
            return "use";
        case Rule::Release:
            return "release";
        case Rule::ReleaseRoot:
            return "release-root";
        }
        return "";
    }

    /// Turns the admission at entry off (false) and on again, for the benchmark that weighs its
    /// cost: a module with it off admits calls as it did before the module admitted them at entry,
    /// and engages no object for a call's span. On by default. Does not block; does not throw.
    static void Enable(bool on) noexcept;

private:
    static constexpr bool StartsWith(std::string_view text, std::string_view start) noexcept
    {
        return text.substr(0, start.size()) == start;
    }
    static constexpr bool EndsWith(std::string_view text, std::string_view end) noexcept
    {
        return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
    }
    static constexpr bool Contains(std::string_view text, std::string_view part) noexcept
    {
        return text.find(part) != std::string_view::npos;
    }
};

} // namespace PythonBinding
