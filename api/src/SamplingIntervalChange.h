#pragma once

#include "Engagement.h"
#include "SendThenKeep.h"

namespace API {
namespace Detail {

/// A history's interval setter: `send()` sends the new interval through the history's owner (and
/// keeps it where the history holds it), then the samples go (the history's Clear()), as they
/// were taken at the old interval: once the request went out (SendThenKeep), also when its wait is
/// cut short. The history and its samples are admitted first, so that a refused call sends
/// nothing and keeps every sample: a waiting refresh of the history, or a call waiting on one of
/// its samples, refuses it. Blocks while `send()` does; throws ReentrantCall when refused,
/// std::bad_alloc, and what `send()` throws (the samples stay then, but for Interrupted).
template <class History, class Send>
void SamplingIntervalChange(History& history, Send send)
{
    Engagement::AdmitSubtree(history);
    SendThenKeep(history, send, [&history] { history.Clear(); });
}

/// The form above for a history that keeps its interval itself, in `field`: `send()` only sends
/// it, and `value` is kept there as the samples go, once the request went out.
template <class History, class Field, class Value, class Send>
void SamplingIntervalChange(History& history, Field& field, const Value& value, Send send)
{
    Engagement::AdmitSubtree(history);
    SendThenKeep(history, send, [&history, &field, &value] {
        field = value;
        history.Clear();
    });
}

} // namespace Detail
} // namespace API
