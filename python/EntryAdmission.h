#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "MetaData.h"
#include "WithBackReference.h"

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
    /// An object that a script's call uses, recorded where the call enters (Use): the
    /// node, the object as the module follows it and the identity it had then, whether the call
    /// only reads it, and its engagement's token once the wait check has entered it (EnterUsed).
    struct Used {
        const API::MetaData* node;
        const API::WithBackReference* object;
        std::uint64_t identity;
        bool read;
        unsigned long long token;
    };

    /// The record of an object argument of a wrapper's call, in the wrapper's own frame: every
    /// object argument's conversion holds one, made where the wrapper begins and destroyed where
    /// it returns, the last argument's first. A used one is linked to the calling thread's
    /// records (the innermost call's last) until it is destroyed; the call's own object's record
    /// also holds the elements of the lists it is handed. Costs a test while unused.
    class Call
    {
    public:
        Call() noexcept = default;
        /// Ends the use of what it recorded. Does not block; does not throw.
        ~Call()
        {
            if (mLinked)
                Unlink();
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        friend class EntryAdmission;
        void Unlink() noexcept
        {
            if (mUsed.token != 0)
                Leave(mUsed.token);
            if (mElements != nullptr)
                DropElements(mElements);
            tTop = mPrevious;
            if (mEntered)
                Waited();
        }
        bool mLinked = false;
        bool mEntered; // a wait check has engaged all it recorded (EnterUsed)
        Call* mPrevious;
        Used mUsed;
        std::vector<Used>* mElements;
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

    /// Admits the call on `object` under `rule`: `handed` tells an object the call is handed (an
    /// argument, or an element of a list argument) from the call's own object. Does not block;
    /// throws API::ReentrantCall to refuse the call, std::bad_alloc.
    static void Admit(const API::MetaData& object, Rule rule, bool handed);

    /// Admit for a wrapper: true when the call is admitted (or `object` is null, no object of the
    /// tree); false with the refusal set as the pending Python exception. Must be called with the
    /// interpreter lock held. Does not block; does not throw.
    static bool AdmitOrRaise(const API::MetaData* object, Rule rule, bool handed) noexcept;

    /// Records that the wrapper's `call`, admitted under `rule`, uses the node (`object`, with
    /// the `identity` the module follows it by) for its whole length: its own object, or one it is
    /// handed (not one that a removal releases). Nothing is engaged yet: the wait check enters
    /// the records of the waiting call (EnterUsed) before it runs other code, so that a call that
    /// does not wait takes no lock. The root is recorded as read only: a call on it uses what it
    /// names. Must be called with the interpreter lock held. Does not block; does not throw.
    static void Use(const API::MetaData& node, const API::WithBackReference* object, std::uint64_t identity,
                    Rule rule, bool handed, Call& call) noexcept
    {
        if (!sEnabled.load(std::memory_order_relaxed) || !Records(object, rule, handed))
            return;
        call.mUsed = Record(node, object, identity, rule);
        call.mElements = nullptr;
        call.mEntered = false;
        call.mPrevious = tTop;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
// The record lives in the wrapper's frame and unlinks itself in its destructor, in that frame.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        tTop = &call;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        call.mLinked = true;
    }

    /// Use for an element of a list that a call is handed, recorded with the record of the call's
    /// own object (`own`; nothing while that records nothing). True when recorded (or nothing to
    /// record); false with the Python exception set (memory exhausted). Must be called with the
    /// interpreter lock held. Does not block; does not throw.
    static bool UseElementOrRaise(const API::MetaData& node, const API::WithBackReference* object,
                                  std::uint64_t identity, Rule rule, Call& own) noexcept
    {
        if (!own.mLinked || !Records(object, rule, true))
            return true;
        try {
            if (own.mElements == nullptr)
                own.mElements = new std::vector<Used>();
            own.mElements->push_back(Record(node, object, identity, rule));
            return true;
        } catch (...) {
            return RaiseCaught();
        }
    }

    /// Makes room for `count` more elements of a call under `rule` in the record of the call's own
    /// object (`own`), before they are recorded (UseElementOrRaise), so that a long list is
    /// recorded without copies. True when done (or nothing to record); false with the Python
    /// exception set (memory exhausted). Must be called with the interpreter lock held. Does not
    /// block; does not throw.
    static bool ExpectElementsOrRaise(std::size_t count, Rule rule, Call& own) noexcept;

    /// Engages what the calls of the calling thread recorded and the check has not engaged yet,
    /// for the waiting call (one level outside the check): called by the wait check before it
    /// runs other code. A recorded object that is no longer the one followed at its address
    /// (destroyed by the call itself meanwhile) is left out. Must be called with the interpreter
    /// lock held. Does not block beyond the engagements' lock; does not throw.
    static void EnterUsed() noexcept;

    /// How many records the wait checks of the process have examined so far (EnterUsed): each
    /// record once, at the first check of its call's waits, however many checks run. For the
    /// tests. Must be called with the interpreter lock held. Does not block; does not throw.
    static std::uint64_t RecordsWalked() noexcept;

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

    /// The container a script's call is handed by reference, as the call is to use it: a copy of
    /// `given` in `copy` (a local of the wrapper), so that the call works on the contents as they
    /// were where it entered, whatever a handler or another thread does to the script's container
    /// during its waits (a list's elements appended, replaced or cleared); `given` itself while
    /// copies are turned off (CopyHanded). Must be called with the interpreter lock held. Does not
    /// block; throws std::bad_alloc (nothing changed then).
    template <class Container>
    static Container* Handed(Container* given, Container& copy)
    {
        if (!sCopiesHanded.load(std::memory_order_relaxed))
            return given;
        copy = *given;
        return &copy;
    }

    /// Turns the copy of handed containers off (false) and on again, for the benchmark that weighs
    /// its cost: a call then works on the script's own container. On by default. Does not block;
    /// does not throw.
    static void CopyHanded(bool on) noexcept;

    /// Turns the admission at entry off (false) and on again, for the benchmark that weighs its
    /// cost: a module with it off admits calls as it did before the module admitted them at entry,
    /// and engages no object for a call's span. On by default. Does not block; does not throw.
    static void Enable(bool on) noexcept;

private:
    /// The last record linked on the calling thread. One load from the thread pointer: every
    /// call a script makes reads it.
    static __thread Call* tTop __attribute__((tls_model("initial-exec")));
    static inline std::atomic<bool> sEnabled{true};
    static inline std::atomic<bool> sCopiesHanded{true};

    /// Whether a call under `rule` uses the object (one it is `handed`, or its own): a library
    /// object that a removal does not release.
    static bool Records(const API::WithBackReference* object, Rule rule, bool handed) noexcept
    {
        return object != nullptr && rule != Rule::ReleaseRoot && !(rule == Rule::Release && handed);
    }
    /// The record of a node that a call under `rule` uses: a removal's own object, and the root,
    /// are only read.
    static Used Record(const API::MetaData& node, const API::WithBackReference* object, std::uint64_t identity,
                       Rule rule) noexcept
    {
        return Used{&node, object, identity, rule == Rule::Release || node.GetMetaDataParent() == nullptr, 0};
    }

    static bool RaiseCaught() noexcept;
    static void Leave(unsigned long long token) noexcept;
    /// Where a call whose wait ran other code ends: the objects that code let go of while the call
    /// kept their release refused are released now, where admitted (LiveObjects::ReleaseDropped).
    static void Waited() noexcept;
    static void DropElements(std::vector<Used>* elements) noexcept;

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
