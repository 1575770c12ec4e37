/*
 * Answers create, set, get and destroy commands from objects held in memory, going by the form of
 * the command name alone. apply() splits the name, makes a new object or finds the one the first
 * argument identifies, then changes or reads its attributes. Requests that cannot be served end in
 * Fail(), which throws a remote exception.
 */
#include "ObjectStore.h"

#include <vector>

#include "Pack.h"
#include "RPCException.h"

namespace pvfake {

using Korvanta::RPC::Exception;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::RemoteId;

namespace {

[[noreturn]] void Fail(const std::string& text)
{
    throw Exception::FromRemote({"TechnicalError"}, text);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // compare() clamps the length to the text, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// The type (before the last dot) and the operation (after it) of a command name.
std::pair<std::string, std::string> SplitName(const std::string& command)
{
    // "HTTP.Client.SetMethod" splits into "HTTP.Client" and "SetMethod"; a name without a dot is
    // all operation, with an empty type.
    std::string::size_type dot = command.rfind('.');
    if (dot == std::string::npos)
        return {std::string(), command};
    return {command.substr(0, dot), command.substr(dot + 1)};
}

const std::vector<RecursiveAttribute>& Arguments(const std::string& command, const RecursiveAttribute& argument,
                                                 std::size_t atLeast)
{
    try {
        const std::vector<RecursiveAttribute>& list = argument.elements<RecursiveAttribute>();
        if (list.size() >= atLeast)
            return list;
    } catch (const std::exception&) {
    }
    // Reached both when the argument is no such list and when the list is too short.
    Fail(command + " expects a list of at least " + std::to_string(atLeast) + " arguments");
}

RemoteId ObjectId(const std::string& command, const RecursiveAttribute& tree)
{
    RemoteId id;
    try {
        Korvanta::RPC::Unpack(tree, id);
    } catch (const std::exception&) {
    }
    if (id.empty())
        Fail(command + " expects an object identifier (INT64 or STRING) as its first argument");
    return id;
}

} // namespace

bool ObjectStore::Handles(const std::string& command)
{
    const std::string operation = SplitName(command).second;
    // The size check refuses a bare "Set" or "Get", which would leave no attribute name.
    return StartsWith(operation, "Create") || operation == "Add" || operation == "Destroy" ||
           (operation.size() > 3 && (StartsWith(operation, "Set") || StartsWith(operation, "Get")));
}

ObjectStore::Object& ObjectStore::find(const RemoteId& id)
{
    auto found = objects_.find(id);
    if (found == objects_.end())
        Fail("Remote object not found: " + id.toString());
    return found->second;
}

// Expects a command that Handles() accepts: what is not a create, destroy or set is treated as a
// get.
RecursiveAttribute ObjectStore::apply(const std::string& command, const RecursiveAttribute& argument)
{
    const auto [type, operation] = SplitName(command);
    if (StartsWith(operation, "Create") || operation == "Add")
        return Korvanta::RPC::Pack(make(command));
    // A set needs the identifier and at least one value; a get or destroy needs only the
    // identifier.
    const std::vector<RecursiveAttribute>& arguments = Arguments(command, argument, StartsWith(operation, "Set") ? 2 : 1);
    const RemoteId id = ObjectId(command, arguments[0]);
    Object& object = find(id);
    if (operation == "Destroy") {
        // This invalidates the object reference, so nothing may use it afterwards.
        objects_.erase(id);
        return RecursiveAttribute();
    }
    const std::string attribute = operation.substr(3);
    if (StartsWith(operation, "Set")) {
        // Arguments (id, 5) store 5 itself, while (id, 5, 6) store the list (5, 6).
        object.attributes[attribute] = arguments.size() == 2
                                           ? arguments[1]
                                           : RecursiveAttribute(std::vector<RecursiveAttribute>(arguments.begin() + 1, arguments.end()));
        return RecursiveAttribute();
    }
    auto value = object.attributes.find(attribute);
    if (value == object.attributes.end())
        Fail("No value set for " + attribute + " of object " + id.toString());
    return value->second;
}

RemoteId ObjectStore::make(const std::string& command)
{
    // The counter only moves forward here, so destroying an object does not free its number.
    RemoteId id(nextId_++);
    Object& object = objects_[id];
    object.type = SplitName(command).first;
    object.creator = command;
    return id;
}

std::string ObjectStore::list() const
{
    std::string text;
    for (const auto& object : objects_)
        text += (text.empty() ? "" : " ") + object.first.toString() + ":" + object.second.creator;
    return text;
}

} // namespace pvfake
