/* The test port, as far as the server's operations hand it out and take it back: ports are
 * created and destroyed through their server or slot, and a port object passes wherever an API
 * object is expected. */

%{
#include "PacketvanePort.h"
%}

namespace API {

%nodefaultctor PacketvanePort;
%nodefaultdtor PacketvanePort;
class PacketvanePort : public API::AbstractObject
{
};

}
