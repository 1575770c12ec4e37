#pragma once

// The requests of a traffic server's FrameModifier service: a field modifier is made for a frame
// (the two Add requests apply to the frame); every other request applies to the modifier.

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace FrameModifier {

struct DestroyFieldModifier;
/// A new field modifier of the frame, writing a counter or random values.
struct AddIncrementalFieldModifier : ObjectRequest<RPC::RemoteId()>, UndoneBy<DestroyFieldModifier> {};
struct AddRandomFieldModifier : ObjectRequest<RPC::RemoteId()>, UndoneBy<DestroyFieldModifier> {};
/// Removes the modifier from the server.
struct DestroyFieldModifier : ObjectRequest<void()> {};
/// The field: its first byte from the start of the frame, and its number of bytes.
struct GetFieldModifierOffset : ObjectRequest<int()> {};
struct SetFieldModifierOffset : ObjectRequest<void(int)> {};
struct GetFieldModifierLength : ObjectRequest<int()> {};
struct SetFieldModifierLength : ObjectRequest<void(int)> {};
/// The values written: the start, the range and the amount added at each change.
struct GetFieldModifierInitialValue : ObjectRequest<long long()> {};
struct SetFieldModifierInitialValue : ObjectRequest<void(long long)> {};
struct GetFieldModifierMinimumValue : ObjectRequest<long long()> {};
struct SetFieldModifierMinimumValue : ObjectRequest<void(long long)> {};
struct GetFieldModifierMaximumValue : ObjectRequest<long long()> {};
struct SetFieldModifierMaximumValue : ObjectRequest<void(long long)> {};
struct GetFieldModifierValueStep : ObjectRequest<long long()> {};
struct SetFieldModifierValueStep : ObjectRequest<void(long long)> {};

} // namespace FrameModifier
} // namespace Communication
} // namespace Korvanta
