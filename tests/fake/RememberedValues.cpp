/*
 * Keeps the values that set requests send and hands them back to the get requests that pair with
 * them. A command name is split at its last dot, and both sides reduce the operation to one
 * attribute name, so a set and its get meet at the same key of attribute and argument texts.
 * request() fills the maps, answer() reads them and fits the value to the shape of the fallback
 * reply, and replied() clears entries when an identifier is handed out or destroyed. Requests or
 * replies of an unexpected shape are passed over without an exception of their own.
 */
#include "RememberedValues.h"

#include <utility>

#include "../support/ValueText.h"

namespace pvfake {

using Korvanta::RPC::RecursiveAttribute;

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // compare clamps the range to the text's length, so a text shorter than the prefix compares
    // unequal instead of throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test has to come first: with a shorter text the unsigned subtraction would wrap,
    // and compare throws for a position past the end.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The part before the last dot and the part after it.
std::pair<std::string, std::string> SplitName(const std::string& command)
{
    const std::string::size_type dot = command.rfind('.');
    // A name without a dot has an empty type and is an operation as a whole.
    if (dot == std::string::npos)
        return {std::string(), command};
    return {command.substr(0, dot), command.substr(dot + 1)};
}

/// The elements of a list node; nothing for any other node.
const std::vector<RecursiveAttribute>* Elements(const RecursiveAttribute& tree)
{
    if (!tree.hasNode())
        return nullptr;
    // A node of another kind makes elements() throw, which is turned into a null result. The
    // pointer refers into the tree, so it is usable only while that tree lives unchanged.
    try {
        return &tree.elements<RecursiveAttribute>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// The kinds of a tree: one letter per scalar array (whatever its length), L(...) for a list.
struct ShapeWriter {
    std::string& out;
    void operator()(const std::vector<int>&) { out += 'I'; }
    void operator()(const std::vector<long long>&) { out += 'J'; }
    void operator()(const std::vector<double>&) { out += 'D'; }
    void operator()(const std::vector<std::string>&) { out += 'S'; }
    void operator()(const std::vector<RecursiveAttribute>& values)
    {
        out += "L(";
        for (const RecursiveAttribute& value : values) {
            // A missing element still leaves its mark, so lists of different lengths never get
            // equal shapes: L[I32[5],I32[6]] gives "L(I,I,)".
            if (value.hasNode())
                value.apply(ShapeWriter{out});
            else
                out += 'N';
            out += ',';
        }
        out += ')';
    }
};

std::string Shape(const RecursiveAttribute& tree)
{
    std::string out;
    if (tree.hasNode())
        tree.apply(ShapeWriter{out});
    return out;
}

/// Counts the elements of a scalar array (-1 for a list).
struct CountOf {
    long long& count;
    template <class T>
    void operator()(const std::vector<T>& values)
    {
        count = static_cast<long long>(values.size());
    }
    void operator()(const std::vector<RecursiveAttribute>&) { count = -1; }
};

/// Appends the only element of a one-element scalar array to `into` when both are of kind T.
template <class T>
bool AppendOnly(const RecursiveAttribute& tree, std::vector<T>& into)
{
    try {
        const std::vector<T>& values = tree.elements<T>();
        if (values.size() != 1)
            return false;
        into.push_back(values[0]);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// L[T[a],T[b],...] as T[a,b,...] when `like` is a T array of that length.
template <class T>
std::optional<RecursiveAttribute> Flattened(const std::vector<RecursiveAttribute>& list, const RecursiveAttribute& like)
{
    try {
        // The length counts here, unlike in Shape, and elements<T>() throws when the array is of
        // another kind. So a list of two values fits an array of two, but not one of three.
        if (like.elements<T>().size() != list.size())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<T> values;
    for (const RecursiveAttribute& element : list)
        if (!AppendOnly(element, values))
            return std::nullopt;
    return RecursiveAttribute(std::move(values));
}

/// The value in the shape of `like`, when it has it or can be given it.
std::optional<RecursiveAttribute> Fitted(const RecursiveAttribute& value, const RecursiveAttribute& like)
{
    // Equal shapes return the value as it was sent. I32[5] and I32[5,6] both read as "I", so the
    // length of a scalar array does not matter here.
    if (Shape(value) == Shape(like))
        return value;
    const std::vector<RecursiveAttribute>* list = Elements(value);
    // Only a list can be flattened, and only towards a scalar array. A missing fallback node or a
    // list as fallback ends the attempt.
    if (list == nullptr || !like.hasNode() || Elements(like) != nullptr)
        return std::nullopt;
    // The fallback holds one kind, so the attempts for the other kinds give nothing and their
    // order does not affect the result. With I32[0,0] as fallback, L[I32[5],I32[6]] becomes
    // I32[5,6].
    if (auto flat = Flattened<int>(*list, like))
        return flat;
    if (auto flat = Flattened<long long>(*list, like))
        return flat;
    if (auto flat = Flattened<double>(*list, like))
        return flat;
    return Flattened<std::string>(*list, like);
}

std::vector<std::string> Texts(std::vector<RecursiveAttribute>::const_iterator begin,
                               std::vector<RecursiveAttribute>::const_iterator end)
{
    std::vector<std::string> texts;
    for (auto it = begin; it != end; ++it)
        texts.push_back(pvtest::ValueText(*it));
    return texts;
}

/// The attribute a get request reads ("X.Y"), or empty.
std::string GetAttribute(const std::string& command)
{
    // The prefix Get is tried before the suffix Get and the prefix Is. The size tests reject a
    // bare "Get" or "Is", which would leave an empty attribute name.
    const auto [type, operation] = SplitName(command);
    if (StartsWith(operation, "Get") && operation.size() > 3)
        return type + "." + operation.substr(3);
    if (EndsWith(operation, "Get") && operation.size() > 3)
        return type + "." + operation.substr(0, operation.size() - 3);
    if (StartsWith(operation, "Is") && operation.size() > 2)
        return type + "." + operation.substr(2);
    return std::string();
}

} // namespace

void RememberedValues::request(const std::string& command, const RecursiveAttribute& argument)
{
    const std::vector<RecursiveAttribute>* arguments = Elements(argument);
    if (arguments == nullptr || arguments->empty())
        return;
    if (command == "VLAN.AddVLANTag") {
        // operator[] starts an unseen port at zero, so its first tag makes the count 1.
        ++tagCounts_[pvtest::ValueText(arguments->front())];
        return;
    }
    const auto [type, operation] = SplitName(command);
    const std::size_t count = arguments->size();
    // Stores the value under the first keyLength arguments, which are the ones a matching get has
    // to send. A stem ending in IntervalBufferLength (20 characters) is stored a second time with
    // "Interval" dropped, so a get of either name finds it.
    auto keep = [&](const std::string& stem, const RecursiveAttribute& value, std::size_t keyLength) {
        std::vector<std::string> names = {type + "." + stem};
        if (EndsWith(stem, "IntervalBufferLength"))
            names.push_back(type + "." + stem.substr(0, stem.size() - 20) + "BufferLength");
        for (const std::string& name : names)
            values_[Key(name, Texts(arguments->begin(), arguments->begin() + keyLength))] = value;
    };
    // For [7, 10, 20] this keeps 20 under the key [7, 10] and the list L[10, 20] under the key
    // [7], since the name alone does not tell an index from a first value. With the identifier
    // alone there is no value to keep.
    auto keepSet = [&](const std::string& stem) {
        if (count < 2)
            return;
        keep(stem, arguments->back(), count - 1);
        if (count > 2)
            keep(stem, RecursiveAttribute(std::vector<RecursiveAttribute>(arguments->begin() + 1, arguments->end())),
                 1);
    };
    for (const char* prefix : {"Enable", "Disable"}) {
        const std::string word = prefix;
        if (StartsWith(operation, word) && operation.size() > word.size()) {
            const std::string stem = operation.substr(word.size());
            // With two or more arguments the last one is the value and the rest form the key. With
            // the identifier alone the verb decides: 1 for Enable, 0 for Disable.
            const RecursiveAttribute value =
                count >= 2 ? arguments->back() : RecursiveAttribute(std::vector<int>{word == "Enable" ? 1 : 0});
            keep(stem, value, count >= 2 ? count - 1 : 1);
            // IsYEnabled reduces to the attribute YEnabled while GetY reduces to Y, so both names
            // have to be written.
            keep(stem + "Enabled", value, count >= 2 ? count - 1 : 1);
            return;
        }
    }
    if (StartsWith(operation, "Set") && operation.size() > 3) {
        const std::string stem = operation.substr(3);
        for (const char* prefix : {"Default", "Automatic"}) {
            const std::string word = prefix;
            // This has to run before keepSet. Only a request with the identifier alone resets Y;
            // with a value as well, SetDefaultY is an ordinary set of the attribute DefaultY.
            if (count == 1 && StartsWith(stem, word) && stem.size() > word.size()) {
                values_.erase(Key(type + "." + stem.substr(word.size()), Texts(arguments->begin(), arguments->end())));
                return;
            }
        }
        keepSet(stem);
        return;
    }
    if (EndsWith(operation, "Set") && operation.size() > 3)
        keepSet(operation.substr(0, operation.size() - 3));
}

std::optional<RecursiveAttribute> RememberedValues::answer(const std::string& command,
                                                           const RecursiveAttribute& argument,
                                                           const RecursiveAttribute* fallback) const
{
    const std::string attribute = GetAttribute(command);
    const std::vector<RecursiveAttribute>* arguments = Elements(argument);
    if (attribute.empty() || arguments == nullptr || arguments->empty())
        return std::nullopt;
    // The tag count lives in its own map, so it is looked up before the general values. A port
    // without counted tags gives nothing rather than zero.
    if (command == "VLAN.GetCount") {
        auto stacked = tagCounts_.find(pvtest::ValueText(arguments->front()));
        if (stacked == tagCounts_.end())
            return std::nullopt;
        return RecursiveAttribute(std::vector<int>{stacked->second});
    }
    // All arguments of the get form the key, so a get with [id, index] finds what a set with [id,
    // index, value] stored.
    auto found = values_.find(Key(attribute, Texts(arguments->begin(), arguments->end())));
    if (found == values_.end())
        return std::nullopt;
    if (fallback == nullptr)
        return found->second;
    return Fitted(found->second, *fallback);
}

void RememberedValues::replied(const std::string& command, const RecursiveAttribute& argument,
                               const RecursiveAttribute& reply)
{
    const std::string operation = SplitName(command).second;
    if (StartsWith(operation, "Create") || StartsWith(operation, "Add") || EndsWith(operation, "Create")) {
        long long count = 0;
        // Only a scalar reply with exactly one element is taken as an identifier. CountOf leaves
        // the count of an empty array at 0, so such a reply forgets nothing.
        if (reply.hasNode() && Elements(reply) == nullptr) {
            reply.apply(CountOf{count});
            if (count == 1)
                forget(pvtest::ValueText(reply));
        }
        return;
    }
    if (StartsWith(operation, "Destroy") || EndsWith(operation, "Destroy")) {
        const std::vector<RecursiveAttribute>* arguments = Elements(argument);
        if (arguments != nullptr && !arguments->empty())
            forget(pvtest::ValueText(arguments->back()));
    }
}

// Drops the identifier's tag count and each value whose key holds its text in any argument
// position, so entries kept under [id, index] go along with those under [id].
void RememberedValues::forget(const std::string& identifier)
{
    tagCounts_.erase(identifier);
    for (auto it = values_.begin(); it != values_.end();) {
        bool names = false;
        for (const std::string& text : it->first.second)
            names = names || text == identifier;
        // erase returns the iterator after the removed entry; advancing the erased one would be
        // invalid.
        it = names ? values_.erase(it) : std::next(it);
    }
}

} // namespace pvfake
