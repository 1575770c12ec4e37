/*
 * Converts a tag format to and from a two-integer list, with one range check on the type guarding
 * both directions; the format code passes unchecked.
 */
#include "TagFormat.h"

#include <stdexcept>
#include <tuple>

#include "Pack.h"

namespace packet {

namespace RPC = Korvanta::RPC;

namespace {

bool isValidType(std::int32_t type)
{
    // The unsigned cast turns -1 into 4294967295, so one comparison rejects negatives too.
    return static_cast<std::uint32_t>(type) < 2u;
}

} // namespace

RPC::RecursiveAttribute Pack(TagFormat tagFormat)
{
    const std::int32_t type = static_cast<std::int32_t>(tagFormat.type);
    if (!isValidType(type)) {
        throw std::logic_error("Invalid tag format");
    }
    return RPC::Pack(std::make_tuple(type, tagFormat.format));
}

void Unpack(const RPC::RecursiveAttribute& tree, TagFormat& tagFormat)
{
    std::tuple<std::int32_t, std::int32_t> read;
    RPC::Unpack(tree, read);
    if (isValidType(std::get<0>(read))) {
        tagFormat.type = static_cast<TagType>(std::get<0>(read));
        tagFormat.format = std::get<1>(read);
    }
}

} // namespace packet
