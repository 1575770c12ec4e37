#include "RecursiveAttribute.h"

#include "PbMessage.pb.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/stubs/common.h>

#include <limits>
#include <stdexcept>

namespace Korvanta::RPC {

RecursiveAttribute::RecursiveAttribute() : RecursiveAttribute(std::vector<int>()) {}

RecursiveAttribute::RecursiveAttribute(std::vector<int> values) : node_(new Impl<int>(std::move(values))) {}

RecursiveAttribute::RecursiveAttribute(std::vector<long long> values)
    : node_(new Impl<long long>(std::move(values)))
{
}

RecursiveAttribute::RecursiveAttribute(std::vector<double> values) : node_(new Impl<double>(std::move(values))) {}

RecursiveAttribute::RecursiveAttribute(std::vector<std::string> values)
    : node_(new Impl<std::string>(std::move(values)))
{
}

RecursiveAttribute::RecursiveAttribute(std::vector<RecursiveAttribute> values)
    : node_(new Impl<RecursiveAttribute>(std::move(values)))
{
}

void RecursiveAttribute::throwEmpty()
{
    throw std::runtime_error("Tried to read from empty RecursiveAttribute.");
}

void RecursiveAttribute::throwIndex(std::size_t index, std::size_t size)
{
    throw std::out_of_range("RecursiveAttribute index " + std::to_string(index) + " is not below its " +
                            std::to_string(size) + " elements.");
}

void RecursiveAttribute::throwKind()
{
    throw std::bad_cast();
}

namespace {

// Shuts the protocol-buffer library down at process exit; nothing serialises after that.
struct ProtobufShutdown {
    ProtobufShutdown() = default;
    ProtobufShutdown(const ProtobufShutdown&) = delete;
    ProtobufShutdown& operator=(const ProtobufShutdown&) = delete;
    ~ProtobufShutdown() { google::protobuf::ShutdownProtobufLibrary(); }
};
const ProtobufShutdown protobufShutdown;

// Writes one node, and recursively its nested nodes, into a message.
class Composer {
public:
    explicit Composer(PbMessage& message) noexcept : message_(message) {}

    void operator()(const std::vector<int>& values)
    {
        fill(message_.mutable_int32value(), values, PbMessage::INT32);
    }
    void operator()(const std::vector<long long>& values)
    {
        fill(message_.mutable_int64value(), values, PbMessage::INT64);
    }
    void operator()(const std::vector<double>& values)
    {
        fill(message_.mutable_doublevalue(), values, PbMessage::DOUBLE);
    }

    void operator()(const std::vector<std::string>& values)
    {
        auto* field = message_.mutable_stringvalue();
        field->Reserve(static_cast<int>(values.size()));
        for (const std::string& value : values)
            field->Add()->assign(value);
        message_.set_type(PbMessage::STRING);
    }

    void operator()(const std::vector<RecursiveAttribute>& values)
    {
        message_.mutable_list()->Reserve(static_cast<int>(values.size()));
        for (const RecursiveAttribute& value : values) {
            Composer nested(*message_.add_list());
            value.apply(nested);
        }
        message_.set_type(PbMessage::LIST);
    }

private:
    template <class Field, class T>
    void fill(Field* field, const std::vector<T>& values, PbMessage::Type type)
    {
        field->Reserve(static_cast<int>(values.size()));
        for (const T& value : values)
            field->AddAlreadyReserved(value);
        message_.set_type(type);
    }

    PbMessage& message_;
};

template <class T, class Field>
RecursiveAttribute Copy(const Field& field)
{
    return RecursiveAttribute(std::vector<T>(field.begin(), field.end()));
}

// Builds the node of a parsed message, reading only the value field of its kind. The parser's
// recursion limit bounds the nesting depth, so this recursion is bounded too.
RecursiveAttribute Decompose(const PbMessage& message)
{
    switch (message.type()) {
    case PbMessage::LIST: {
        std::vector<RecursiveAttribute> nested;
        nested.reserve(static_cast<std::size_t>(message.list_size()));
        for (const PbMessage& entry : message.list())
            nested.push_back(Decompose(entry));
        return RecursiveAttribute(std::move(nested));
    }
    case PbMessage::INT32:
        return Copy<int>(message.int32value());
    case PbMessage::INT64:
        return Copy<long long>(message.int64value());
    case PbMessage::DOUBLE:
        return Copy<double>(message.doublevalue());
    case PbMessage::STRING:
        return Copy<std::string>(message.stringvalue());
    }
    throw std::logic_error("Invalid PbMessage type.");
}

// The message tree of one request or reply lives in an arena whose first block is on the stack:
// a small tree costs no allocation at all, and a large one is released in a few blocks instead
// of node by node.
class MessageArena {
public:
    MessageArena() : arena_(Options(initial_, sizeof initial_)) {}
    MessageArena(const MessageArena&) = delete;
    MessageArena& operator=(const MessageArena&) = delete;

    PbMessage& message() { return *google::protobuf::Arena::CreateMessage<PbMessage>(&arena_); }

private:
    static google::protobuf::ArenaOptions Options(char* block, std::size_t size)
    {
        google::protobuf::ArenaOptions options;
        options.initial_block = block;
        options.initial_block_size = size;
        return options;
    }

    alignas(8) char initial_[2048];
    google::protobuf::Arena arena_;
};

} // namespace

std::string Serialize(const RecursiveAttribute& tree)
{
    MessageArena arena;
    PbMessage& message = arena.message();
    Composer composer(message);
    tree.apply(composer);
    return message.SerializeAsString();
}

namespace {

RecursiveAttribute Parse(const char* data, std::size_t size)
{
    // The partial parse plus the check of the required fields fails exactly where ParseFromArray
    // would, without the library logging every malformed payload. Both keep the library's
    // recursion limit, so nesting deeper than that fails instead of exhausting the stack.
    MessageArena arena;
    PbMessage& message = arena.message();
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParsePartialFromArray(data, static_cast<int>(size)) || !message.IsInitialized())
        throw std::runtime_error("Failed to deserialize message.");
    return Decompose(message);
}

} // namespace

void Deserialize(const char* data, std::size_t size, RecursiveAttribute& out)
{
    RecursiveAttribute tree = Parse(data, size);
    out.swap(tree);
}

void Deserialize(const std::string& bytes, RecursiveAttribute& out)
{
    Deserialize(bytes.data(), bytes.size(), out);
}

RecursiveAttribute Deserialize(const std::string& bytes)
{
    return Parse(bytes.data(), bytes.size());
}

} // namespace Korvanta::RPC
