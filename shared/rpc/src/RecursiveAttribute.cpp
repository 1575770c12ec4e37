#include "RecursiveAttribute.h"

#include "PbMessage.pb.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/stubs/common.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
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

// The wire form of a tree, written directly: the bytes the message class would write for it (the
// type field, then the one value field of the node's kind: packed numbers, one entry per string,
// one length-delimited entry per nested node). The lengths of nested nodes are measured first,
// in the order in which the nodes are then written.
constexpr unsigned char typeTag = 0x08;
constexpr unsigned char listTag = 0x12;
constexpr unsigned char int32Tag = 0x1A;
constexpr unsigned char int64Tag = 0x22;
constexpr unsigned char doubleTag = 0x2A;
constexpr unsigned char stringTag = 0x32;

std::size_t VarintSize(std::uint64_t value) noexcept
{
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// The wire value of an integer entry: int32 and int64 alike are sign-extended to 64 bits.
std::uint64_t WireValue(long long value) noexcept
{
    return static_cast<std::uint64_t>(value);
}

char* WriteVarint(char* out, std::uint64_t value) noexcept
{
    for (; value >= 0x80; value >>= 7)
        *out++ = static_cast<char>(static_cast<unsigned char>(value | 0x80));
    *out++ = static_cast<char>(static_cast<unsigned char>(value));
    return out;
}

template <class T>
std::size_t PackedSize(const std::vector<T>& values) noexcept
{
    std::size_t size = 0;
    for (T value : values)
        size += VarintSize(WireValue(value));
    return size;
}

// The node lengths of the first pass, in pre-order: those of a request-sized tree on the stack,
// the rest of a larger one in a list (growing a list for every message cost several allocations
// each time).
class NodeSizes {
public:
    std::size_t size() const noexcept { return count_; }
    void push_back(std::size_t value)
    {
        if (count_ < inlineCount)
            inline_[count_] = value;
        else
            more_.push_back(value);
        ++count_;
    }
    std::size_t& operator[](std::size_t i) noexcept { return i < inlineCount ? inline_[i] : more_[i - inlineCount]; }
    std::size_t operator[](std::size_t i) const noexcept
    {
        return i < inlineCount ? inline_[i] : more_[i - inlineCount];
    }

private:
    static constexpr std::size_t inlineCount = 64;
    std::size_t inline_[inlineCount];
    std::vector<std::size_t> more_;
    std::size_t count_ = 0;
};

// First pass: the length of every node's wire form, in pre-order.
class Measurer {
public:
    explicit Measurer(NodeSizes& sizes) noexcept : sizes_(sizes) {}

    std::size_t measure(const RecursiveAttribute& node)
    {
        std::size_t const slot = sizes_.size();
        sizes_.push_back(0);
        node.apply(*this);
        sizes_[slot] = size_;
        return size_;
    }

    void operator()(const std::vector<int>& values) { size_ = 2 + Field(PackedSize(values)); }
    void operator()(const std::vector<long long>& values) { size_ = 2 + Field(PackedSize(values)); }
    void operator()(const std::vector<double>& values) { size_ = 2 + Field(values.size() * sizeof(double)); }
    void operator()(const std::vector<std::string>& values)
    {
        std::size_t size = 2;
        for (const std::string& value : values)
            size += 1 + VarintSize(value.size()) + value.size();
        size_ = size;
    }
    void operator()(const std::vector<RecursiveAttribute>& values)
    {
        std::size_t size = 2;
        for (const RecursiveAttribute& value : values) {
            std::size_t const nested = Measurer(sizes_).measure(value);
            size += 1 + VarintSize(nested) + nested;
        }
        size_ = size;
    }

private:
    // A packed field of `payload` bytes; absent when empty.
    static std::size_t Field(std::size_t payload) noexcept
    {
        return payload == 0 ? 0 : 1 + VarintSize(payload) + payload;
    }

    NodeSizes& sizes_;
    std::size_t size_ = 0;
};

// Second pass: the bytes, into a buffer of the measured length.
class Writer {
public:
    Writer(const NodeSizes& sizes, char* out) noexcept : sizes_(sizes), out_(out) {}

    void write(const RecursiveAttribute& node)
    {
        ++next_;  // this node's own length was written by its parent
        node.apply(*this);
    }
    char* end() const noexcept { return out_; }

    void operator()(const std::vector<int>& values) { packed(values, PbMessage::INT32, int32Tag); }
    void operator()(const std::vector<long long>& values) { packed(values, PbMessage::INT64, int64Tag); }
    void operator()(const std::vector<double>& values)
    {
        type(PbMessage::DOUBLE);
        if (values.empty())
            return;
        byte(doubleTag);
        varint(values.size() * sizeof(double));
        for (double value : values) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int i = 0; i < 8; ++i, bits >>= 8)
                byte(static_cast<unsigned char>(bits));
        }
    }
    void operator()(const std::vector<std::string>& values)
    {
        type(PbMessage::STRING);
        for (const std::string& value : values) {
            byte(stringTag);
            varint(value.size());
            std::memcpy(out_, value.data(), value.size());
            out_ += value.size();
        }
    }
    void operator()(const std::vector<RecursiveAttribute>& values)
    {
        type(PbMessage::LIST);
        for (const RecursiveAttribute& value : values) {
            byte(listTag);
            varint(sizes_[next_]);
            write(value);
        }
    }

private:
    template <class T>
    void packed(const std::vector<T>& values, PbMessage::Type kind, unsigned char tag)
    {
        type(kind);
        if (values.empty())
            return;
        byte(tag);
        varint(PackedSize(values));
        for (T value : values)
            varint(WireValue(value));
    }
    void type(PbMessage::Type kind)
    {
        byte(typeTag);
        varint(static_cast<std::uint64_t>(kind));
    }
    void byte(unsigned char value) noexcept { *out_++ = static_cast<char>(value); }
    void varint(std::uint64_t value) noexcept { out_ = WriteVarint(out_, value); }

    const NodeSizes& sizes_;
    std::size_t next_ = 0;
    char* out_;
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
    NodeSizes sizes;
    std::size_t const size = Measurer(sizes).measure(tree);
    std::string bytes(size, '\0');
    Writer writer(sizes, &bytes[0]);
    writer.write(tree);
    return bytes;
}

namespace {

// LIST [head, tree], where the head is a one-element node of `headSize` bytes that `writeHead`
// writes: the envelope of every request and reply, written around the tree without building the
// two envelope nodes.
template <class WriteHead>
std::string SerializeEnvelope(std::size_t headSize, WriteHead&& writeHead, const RecursiveAttribute& tree)
{
    NodeSizes sizes;
    std::size_t const treeSize = Measurer(sizes).measure(tree);
    std::string bytes(2 + 1 + VarintSize(headSize) + headSize + 1 + VarintSize(treeSize) + treeSize, '\0');
    char* out = &bytes[0];
    *out++ = static_cast<char>(typeTag);
    *out++ = static_cast<char>(PbMessage::LIST);
    *out++ = static_cast<char>(listTag);
    out = WriteVarint(out, headSize);
    out = writeHead(out);
    *out++ = static_cast<char>(listTag);
    out = WriteVarint(out, treeSize);
    Writer(sizes, out).write(tree);
    return bytes;
}

} // namespace

std::string SerializeCall(const std::string& command, const RecursiveAttribute& arguments)
{
    // STRING [command]
    std::size_t const headSize = 2 + 1 + VarintSize(command.size()) + command.size();
    return SerializeEnvelope(
        headSize,
        [&command](char* out) {
            *out++ = static_cast<char>(typeTag);
            *out++ = static_cast<char>(PbMessage::STRING);
            *out++ = static_cast<char>(stringTag);
            out = WriteVarint(out, command.size());
            std::memcpy(out, command.data(), command.size());
            return out + command.size();
        },
        arguments);
}

std::string SerializeResult(int code, const RecursiveAttribute& value)
{
    // INT32 [code], packed
    std::uint64_t const wire = WireValue(code);
    std::size_t const headSize = 2 + 1 + VarintSize(VarintSize(wire)) + VarintSize(wire);
    return SerializeEnvelope(
        headSize,
        [wire](char* out) {
            *out++ = static_cast<char>(typeTag);
            *out++ = static_cast<char>(PbMessage::INT32);
            *out++ = static_cast<char>(int32Tag);
            out = WriteVarint(out, VarintSize(wire));
            return WriteVarint(out, wire);
        },
        value);
}

namespace {

// The encodings that writers produce (single-byte tags of the known fields, packed numbers, a
// valid type) are read directly into the tree; ReadCommon gives up on anything else (another
// tag, an unpacked or unknown field, a malformed or too deep message), and the message class,
// which accepts every valid encoding and refuses the rest, reads the bytes instead.
constexpr int commonDepthLimit = 64;  // well below the message class's recursion limit

bool ReadVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& value, int maxBytes) noexcept
{
    value = 0;
    for (int i = 0; i < maxBytes && p < end; ++i) {
        unsigned char const byte = *p++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if (byte < 0x80)
            return true;
    }
    return false;
}

// The number of nested lists among the fields from p to end, so that a list node is allocated
// once; a malformed field ends the count (the reading that follows refuses it).
std::size_t CountLists(const unsigned char* p, const unsigned char* end) noexcept
{
    std::size_t count = 0;
    while (p < end) {
        unsigned char const tag = *p++;
        std::uint64_t value;
        if (!ReadVarint(p, end, value, tag == typeTag ? 10 : 5))
            break;
        if (tag == typeTag)
            continue;
        if (value > static_cast<std::uint64_t>(end - p))
            break;
        count += tag == listTag;
        p += value;
    }
    return count;
}

// The node goes to `out` (an empty optional: a default handle would cost a node of its own).
bool ReadCommon(const unsigned char* p, const unsigned char* end, int depth, std::optional<RecursiveAttribute>& out)
{
    if (depth > commonDepthLimit)
        return false;
    std::uint64_t type = 0;
    std::vector<RecursiveAttribute> list;
    list.reserve(CountLists(p, end));
    std::vector<int> int32s;
    std::vector<long long> int64s;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    while (p < end) {
        unsigned char const tag = *p++;
        std::uint64_t value;
        if (tag == typeTag) {
            if (!ReadVarint(p, end, value, 10) || value < PbMessage::LIST || value > PbMessage::STRING)
                return false;
            type = value;
            continue;
        }
        if (tag != listTag && tag != int32Tag && tag != int64Tag && tag != doubleTag && tag != stringTag)
            return false;
        std::uint64_t length;
        if (!ReadVarint(p, end, length, 5) || length > static_cast<std::uint64_t>(end - p))
            return false;
        const unsigned char* const fieldEnd = p + length;
        switch (tag) {
        case listTag: {
            std::optional<RecursiveAttribute> nested;
            if (!ReadCommon(p, fieldEnd, depth + 1, nested))
                return false;
            list.push_back(std::move(*nested));
            break;
        }
        case int32Tag:
            while (p < fieldEnd) {
                if (!ReadVarint(p, fieldEnd, value, 10))
                    return false;
                int32s.push_back(static_cast<int>(static_cast<std::uint32_t>(value)));
            }
            break;
        case int64Tag:
            while (p < fieldEnd) {
                if (!ReadVarint(p, fieldEnd, value, 10))
                    return false;
                int64s.push_back(static_cast<long long>(value));
            }
            break;
        case doubleTag:
            if (length % sizeof(double) != 0)
                return false;
            for (; p < fieldEnd; p += sizeof(double)) {
                std::uint64_t bits = 0;
                for (int i = 7; i >= 0; --i)
                    bits = (bits << 8) | p[i];
                double number;
                std::memcpy(&number, &bits, sizeof number);
                doubles.push_back(number);
            }
            break;
        default:
            strings.emplace_back(reinterpret_cast<const char*>(p), length);
            break;
        }
        p = fieldEnd;
    }
    switch (type) {
    case PbMessage::LIST:
        out.emplace(std::move(list));
        return true;
    case PbMessage::INT32:
        out.emplace(std::move(int32s));
        return true;
    case PbMessage::INT64:
        out.emplace(std::move(int64s));
        return true;
    case PbMessage::DOUBLE:
        out.emplace(std::move(doubles));
        return true;
    case PbMessage::STRING:
        out.emplace(std::move(strings));
        return true;
    default:
        return false;  // no type: the message class reports the missing field
    }
}

RecursiveAttribute Parse(const char* data, std::size_t size)
{
    if (size <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        std::optional<RecursiveAttribute> tree;
        auto const* bytes = reinterpret_cast<const unsigned char*>(data);
        if (ReadCommon(bytes, bytes + size, 0, tree))
            return std::move(*tree);
    }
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

// The common form of an envelope LIST [head, tree]: the type field, then the two entries and
// nothing else. Hands out the head's field bytes (from its type field on) and reads the tree;
// false for any other form.
bool ReadEnvelope(const std::string& bytes, const unsigned char*& head, const unsigned char*& headEnd,
                  std::optional<RecursiveAttribute>& tree)
{
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    auto const* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    std::uint64_t length;
    if (end - p < 3 || p[0] != typeTag || p[1] != PbMessage::LIST || p[2] != listTag)
        return false;
    p += 3;
    if (!ReadVarint(p, end, length, 5) || length > static_cast<std::uint64_t>(end - p))
        return false;
    head = p;
    headEnd = p + length;
    p = headEnd;
    if (p == end || *p++ != listTag || !ReadVarint(p, end, length, 5) ||
        length != static_cast<std::uint64_t>(end - p))
        return false;
    return ReadCommon(p, end, 1, tree);
}

// The head's one field after its type: `tag`, then a length that runs to the end.
bool ReadHeadField(const unsigned char*& p, const unsigned char* end, PbMessage::Type type, unsigned char tag)
{
    std::uint64_t length;
    if (end - p < 3 || p[0] != typeTag || p[1] != type || p[2] != tag)
        return false;
    p += 3;
    return ReadVarint(p, end, length, 5) && length == static_cast<std::uint64_t>(end - p);
}

} // namespace

std::optional<RecursiveAttribute> DeserializeCall(const std::string& bytes, std::string& command)
{
    const unsigned char *head, *headEnd;
    std::optional<RecursiveAttribute> tree;
    if (!ReadEnvelope(bytes, head, headEnd, tree) || !ReadHeadField(head, headEnd, PbMessage::STRING, stringTag))
        return std::nullopt;
    command.assign(reinterpret_cast<const char*>(head), static_cast<std::size_t>(headEnd - head));
    return tree;
}

std::optional<RecursiveAttribute> DeserializeResult(const std::string& bytes, int& code)
{
    const unsigned char *head, *headEnd;
    std::optional<RecursiveAttribute> tree;
    std::uint64_t number;
    if (!ReadEnvelope(bytes, head, headEnd, tree) || !ReadHeadField(head, headEnd, PbMessage::INT32, int32Tag) ||
        !ReadVarint(head, headEnd, number, 10) || head != headEnd)
        return std::nullopt;
    code = static_cast<int>(static_cast<std::uint32_t>(number));
    return tree;
}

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
