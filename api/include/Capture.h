#pragma once

#include <string>

#include "Rx.h"

namespace API {

class CaptureResultSnapshot;

/// A recorder of the frames a port receives, kept on the traffic server: what every kind of
/// capture offers besides its filter. Only its kinds are made (CaptureRawPacket). Used from the
/// interpreter's threads, one call at a time.
class Capture : public Rx
{
public:
    /// The name of the file the server keeps the capture in. Blocks and throws as the kind says.
    virtual std::string FileNameRemoteGet() = 0;
    /// Starts recording, emptying the result snapshot held (if any). Blocks on the server; throws
    /// as the kind says.
    virtual void Start() = 0;
    /// Stops recording. Blocks on the server; throws as the kind says.
    virtual void Stop() = 0;
    /// The capture's result snapshot (made and downloaded on the first call). Blocks and throws
    /// as the kind says.
    virtual CaptureResultSnapshot& ResultGet() = 0;

protected:
    /// A capture under the parent, with the kind's object name. Does not block; may throw
    /// std::bad_alloc.
    Capture(AbstractObject& parent, const std::string& name);
};

} // namespace API
