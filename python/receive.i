/* The receive side of a test: the analysers and captures that look at the frames a port or an
 * endpoint receives. Their owner makes and removes them; none has a constructor or a delete
 * function here. */

%{
#include "Rx.h"
%}

PV_DOC(API::Rx::FilterSet, ":meta private:

Applies a filter text to the receive object, as its own class does it.

:param filter: the filter text, compiled by the server.
:type filter: str")
PV_DOC(API::Rx::FilterGet, ":meta private:

Returns the receive object's filter text.

:returns: str.")

namespace API {

%nodefaultctor Rx;
%nodefaultdtor Rx;
class Rx : public API::AbstractObject
{
public:
    virtual void FilterSet(std::string const &filter) = 0;
    virtual std::string FilterGet() const = 0;
};

} // namespace API
