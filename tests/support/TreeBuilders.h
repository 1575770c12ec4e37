#ifndef PV_TESTS_TREEBUILDERS_H
#define PV_TESTS_TREEBUILDERS_H

// Value trees built in code, one node kind per function, for the tests of the tree and its
// wire form.

#include <string>
#include <utility>
#include <vector>

#include "RecursiveAttribute.h"

namespace pvtest {

inline Korvanta::RPC::RecursiveAttribute I32(std::vector<int> v)
{
    return Korvanta::RPC::RecursiveAttribute(std::move(v));
}
inline Korvanta::RPC::RecursiveAttribute I64(std::vector<long long> v)
{
    return Korvanta::RPC::RecursiveAttribute(std::move(v));
}
inline Korvanta::RPC::RecursiveAttribute Dbl(std::vector<double> v)
{
    return Korvanta::RPC::RecursiveAttribute(std::move(v));
}
inline Korvanta::RPC::RecursiveAttribute Str(std::vector<std::string> v)
{
    return Korvanta::RPC::RecursiveAttribute(std::move(v));
}
inline Korvanta::RPC::RecursiveAttribute List(std::vector<Korvanta::RPC::RecursiveAttribute> v)
{
    return Korvanta::RPC::RecursiveAttribute(std::move(v));
}

/// The address of the node's element vector identifies the node a handle holds.
inline const void* NodeOf(const Korvanta::RPC::RecursiveAttribute& tree)
{
    return &tree.elements<Korvanta::RPC::RecursiveAttribute>();
}

} // namespace pvtest

#endif
