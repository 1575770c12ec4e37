/* A port's link layer: its Ethernet layer 2 (MAC address and frame encoding) and its VLAN tags.
 * The port owns them all: there is no constructor or delete function, and an Ethernet layer or a
 * tag passes wherever its base class or an API object is expected. The layer-2.5 base is
 * declared with the schedule classes; the PPPoE client, the other layer-2.5 class, comes with the
 * PPP wrappers. */

%{
#include "EthernetConfiguration.h"
#include "EthernetEncoding.h"
#include "Layer2Configuration.h"
#include "VLANTag.h"
%}

PV_DOC(API::EthernetConfiguration::TypeGet, "Returns the frame encoding kept for the port (it is never sent to the server).

:returns: an ``EthernetEncoding_*`` constant (int); ``EthernetEncoding_DIX`` until one is set.")
PV_DOC(API::EthernetConfiguration::TypeSet, "Keeps a frame encoding for the port. Sends nothing and checks nothing: any 32-bit value is
kept and returned by ``TypeGet``.

:param encoding: an ``EthernetEncoding_*`` constant.
:type encoding: int")
PV_DOC(API::VLANTag::ProtocolIDGet, "Returns the tag's protocol identifier (TPID). A server that stacks tags is asked on every call;
an older server keeps one tag per port and its TPID stays in the library (0x8100 until set).

:returns: the TPID (int).")
PV_DOC(API::VLANTag::IDSet, "Sets the tag's VLAN identifier. Blocks until the server has taken it; the value is not checked
here, the server refuses what it cannot use.

:param id: the VLAN identifier, such as 100.
:type id: int

Example::

    tag = port.Layer25VlanAdd()
    tag.IDSet(100)")
PV_DOC(API::VLANTag::IDGet, "Returns the tag's VLAN identifier: the last one set, or the server's, asked once.

:returns: the identifier (int).")
PV_DOC(API::VLANTag::PrioritySet, "Sets the tag's priority (PCP). Blocks until the server has taken it; the value is not checked
here.

:param priority: the priority, 0 to 7.
:type priority: int")
PV_DOC(API::VLANTag::PriorityGet, "Returns the tag's priority: the last one set, or the server's, asked once.

:returns: the priority (int).")
PV_DOC(API::VLANTag::DropEligibleSet, "Sets the tag's drop-eligible flag (DEI). Blocks until the server has taken it.

:param flag: True or False.
:type flag: bool")
PV_DOC(API::VLANTag::DropEligibleGet, "Returns the tag's drop-eligible flag: the last one set, or the server's, asked once.

:returns: the flag (bool).")

namespace API {

%nodefaultctor Layer2Configuration;
%nodefaultdtor Layer2Configuration;
class Layer2Configuration : public API::AbstractObject
{
};

std::string ConvertEthernetEncodingToString(API::EthernetEncoding encoding);
API::EthernetEncoding ParseEthernetEncoding(std::string text);

%nodefaultctor EthernetConfiguration;
%nodefaultdtor EthernetConfiguration;
class EthernetConfiguration : public API::Layer2Configuration
{
public:
    API::EthernetEncoding TypeGet() const;
    void TypeSet(API::EthernetEncoding encoding);
    void MacSet(std::string const &mac);
    std::string MacGet() const;
    static bool IsValidMacAddress(std::string const &mac);
};

%nodefaultctor VLANTag;
%nodefaultdtor VLANTag;
class VLANTag : public API::Layer25Configuration
{
public:
    int32_t ProtocolIDGet() const;
    void ProtocolIDSet(int32_t tpid);
    void IDSet(int32_t id);
    int32_t IDGet() const;
    void PrioritySet(int32_t priority);
    int32_t PriorityGet() const;
    void DropEligibleSet(bool flag);
    bool DropEligibleGet() const;
};

}
