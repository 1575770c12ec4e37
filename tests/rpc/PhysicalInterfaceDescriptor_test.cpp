/*
 * Checks that a physical interface descriptor survives the trip through a RecursiveAttribute tree
 * and its bytes. It is packed as a list of eight nodes whose position alone tells the fields
 * apart, so order and count are part of the protocol. Unpacking is strict: a missing element or
 * one of the wrong kind throws.
 */
#include "PhysicalInterfaceDescriptor.h"

#include "Pack.h"
#include "RecursiveAttribute.h"
#include "RemoteId.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Srv = Korvanta::Communication::Server;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::RemoteId;

namespace {

// Every field gets a value of its own, so two fields swapped in packing or unpacking would be
// noticed.
Srv::PhysicalInterfaceDescriptor sample()
{
    Srv::PhysicalInterfaceDescriptor d;
    d.setServerId(RemoteId(1));
    d.setPhysicalInterfaceId(RemoteId(std::string("eth0")));
    d.setInterfaceIds({RemoteId(10), RemoteId(11)});
    d.setInterfaceType("trunk");
    d.setLinkStatus("up");
    d.setMACAddress("00:1a:2c:3d:4e:5f");
    d.setVendorName("Vendor");
    d.setProductName("Product");
    return d;
}

} // namespace

TEST(PhysicalInterfaceDescriptor, TravelsAsEightValuesInOrder)
{
    const Srv::PhysicalInterfaceDescriptor d = sample();
    const RecursiveAttribute tree = Srv::Pack(d);
    const auto& elements = tree.elements<RecursiveAttribute>();
    ASSERT_EQ(elements.size(), 8u);
    // The numeric identifiers share one INT64 node instead of having a node each.
    EXPECT_EQ(elements[2].elements<long long>(), (std::vector<long long>{10, 11}));
    EXPECT_EQ(elements[5].get_by_index<std::string>(0), "00:1a:2c:3d:4e:5f");

    Srv::PhysicalInterfaceDescriptor back;
    Srv::Unpack(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(tree)), back);
    EXPECT_EQ(back.getServerId(), RemoteId(1));
    EXPECT_EQ(back.getPhysicalInterfaceId(), RemoteId(std::string("eth0")));
    EXPECT_EQ(back.getInterfaceIds(), d.getInterfaceIds());
    EXPECT_EQ(back.getInterfaceType(), "trunk");
    EXPECT_EQ(back.getLinkStatus(), "up");
    EXPECT_EQ(back.getMACAddress(), d.getMACAddress());
    EXPECT_EQ(back.getVendorName(), "Vendor");
    EXPECT_EQ(back.getProductName(), "Product");
}

TEST(PhysicalInterfaceDescriptor, ReadStrictly)
{
    // A copy of the elements is taken, since the packed tree is a temporary that ends with this
    // statement and the list is to be altered.
    std::vector<RecursiveAttribute> seven = Srv::Pack(sample()).elements<RecursiveAttribute>();
    seven.pop_back();
    Srv::PhysicalInterfaceDescriptor d;
    EXPECT_THROW(Srv::Unpack(RecursiveAttribute(seven), d), std::out_of_range);
    EXPECT_EQ(d.getVendorName(), "Vendor"); // fields before the missing one are set
    EXPECT_EQ(d.getProductName(), "");

    std::vector<RecursiveAttribute> wrongKind = Srv::Pack(sample()).elements<RecursiveAttribute>();
    // Position 3 is the interface type, a string, so an INT32 node there has the wrong kind.
    wrongKind[3] = RecursiveAttribute(std::vector<int>{1});
    Srv::PhysicalInterfaceDescriptor other;
    EXPECT_THROW(Srv::Unpack(RecursiveAttribute(wrongKind), other), std::bad_cast);
}
