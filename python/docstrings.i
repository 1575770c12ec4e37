/* Reference texts for script authors, one per documented function (reStructuredText: purpose,
 * parameters, result and, where it helps, an example). They must precede the declarations they
 * describe. */

%define PV_DOC(Name, Text)
%feature("docstring") Name Text;
%enddef

/* Exceptions. */
PV_DOC(API::Exception::Exception, "Creates an exception of the library's base class, with server \"localhost\" and no code or
additional information.

:returns: the new exception object.")
PV_DOC(API::Exception::getInfo, "Returns the additional information of the exception: the value or text that the failing
operation was given, or what it found.

:returns: the information text (str; empty when there is none).

Example::

    try:
        ParseTimeUnitFromString(\"minutes\")
    except ConfigError as error:
        print(error.getInfo())")
PV_DOC(API::Exception::getMessage, "Returns the complete message of the exception, composed from its code and its additional
information.

:returns: the message (str).")
PV_DOC(API::Exception::what, "Returns the text that the library reports for the exception: the same as ``getMessage``.

:returns: the text (str), or None when there is none.")

/* The rate value type. */
PV_DOC(API::DataRate::DataRate, "Creates the rate of a data size transferred during a duration.

:param size: the amount of data.
:type size: DataSize
:param duration: the time in which it was transferred.
:type duration: Duration
:returns: the new rate.")
PV_DOC(API::DataRate::toString, "Returns the rate as text, in bytes per second with two decimals and a binary prefix:
\"512.00 B/s\", \"1.50 KiB/s\", \"10.00 MiB/s\", \"1.00 GiB/s\". A rate over a duration that
is not positive is \"(unknown)\".

:returns: the text (str).")
PV_DOC(API::DataRate::ByteRateGet, "Returns the rate in bytes per second. A duration of zero counts as one second.

:returns: bytes per second (float).")
PV_DOC(API::DataRate::BitRateGet, "Returns the rate in bits per second (eight times the byte rate). A duration of zero counts as
one second.

:returns: bits per second (float).")
PV_DOC(API::DataRate::KbpsGet, "Returns the rate in kilobits (1000 bits) per second.

:returns: kilobits per second (float).")
PV_DOC(API::DataRate::MbpsGet, "Returns the rate in megabits (1000000 bits) per second.

:returns: megabits per second (float).")
PV_DOC(API::DataRate::GbpsGet, "Returns the rate in gigabits (1000000000 bits) per second.

:returns: gigabits per second (float).")
PV_DOC(API::DataRate::bitrate, "Returns the rate in bits per second; the same as ``BitRateGet``.

:returns: bits per second (float).")
PV_DOC(API::DataRate::byterate, "Returns the rate in bytes per second; the same as ``ByteRateGet``.

:returns: bytes per second (float).")

/* Free functions. */
PV_DOC(API::Demangle, "Returns the readable form of a mangled C++ type or symbol name. A text that is not a mangled
name comes back unchanged.

:param name: the mangled name.
:type name: str
:returns: the readable name (str).

Example::

    Demangle(\"N3API14AbstractStreamE\")   # 'API::AbstractStream'")
PV_DOC(API::ConvertLinkStatusToString, "Returns the text of a link status: \"Offline\", \"Online\", \"Unplugged\" or \"Unknown\".

:param status: a ``LinkStatus_*`` constant.
:type status: int
:returns: the text (str).
:raises RuntimeError: for a number that is no link status.")
PV_DOC(API::ParseLinkStatus, "Returns the link status named by a text, in any letter case.

:param text: the status text, for example \"Online\".
:type text: str
:returns: a ``LinkStatus_*`` constant (int).
:raises ConfigError: for any other text.")
PV_DOC(API::ConvertLinkTypeToString, "Returns the text of a link type: \"Ethernet\" or \"USB\".

:param type: a ``LinkType_*`` constant.
:type type: int
:returns: the text (str).
:raises RuntimeError: for a number that is no link type.")
PV_DOC(API::ParseLinkType, "Returns the link type named by a text, in any letter case.

:param text: the type text, \"Ethernet\" or \"USB\".
:type text: str
:returns: a ``LinkType_*`` constant (int).
:raises ConfigError: for any other text.")
PV_DOC(API::ConvertPhysicalInterfaceTypeToString, "Returns the text of a physical interface type: \"trunk\", \"nontrunk\" or \"usb\".

:param type: a ``PhysicalInterfaceType_*`` constant.
:type type: int
:returns: the text (str).
:raises RuntimeError: for a number that is no interface type.")
PV_DOC(API::ParsePhysicalInterfaceType, "Returns the physical interface type named by a text, in any letter case.

:param text: the type text, \"trunk\", \"nontrunk\" or \"usb\".
:type text: str
:returns: a ``PhysicalInterfaceType_*`` constant (int).
:raises ConfigError: for any other text.

Example::

    ParsePhysicalInterfaceType(\"trunk\") == PhysicalInterfaceType_Trunk   # True")
PV_DOC(API::ParseIGMPVersion, "Returns the IGMP version named by a text: exactly \"1\", \"2\" or \"3\".

:param text: the version text.
:type text: str
:returns: ``IGMPVersion_IGMPv1``, ``IGMPVersion_IGMPv2`` or ``IGMPVersion_IGMPv3`` (int).
:raises ConfigError: for any other text.")
PV_DOC(API::IGMPVersionToString, "Returns the text of an IGMP version: \"1\", \"2\" or \"3\".

:param version: an ``IGMPVersion_*`` constant.
:type version: int
:returns: the text (str).
:raises RuntimeError: for a number that is no IGMP version.")
PV_DOC(API::ParseMLDVersion, "Returns the MLD version named by a text: exactly \"1\" or \"2\".

:param text: the version text.
:type text: str
:returns: ``MLDVersion_MLDv1`` or ``MLDVersion_MLDv2`` (int).
:raises ConfigError: for any other text.")
PV_DOC(API::MLDVersionToString, "Returns the text of an MLD version: \"1\" or \"2\".

:param version: an ``MLDVersion_*`` constant.
:type version: int
:returns: the text (str).
:raises RuntimeError: for a number that is no MLD version.")
PV_DOC(API::ParseMulticastFilter, "Returns the multicast source filter mode named by a text, \"include\" or \"exclude\", in any
letter case.

:param text: the mode text.
:type text: str
:returns: ``MulticastSourceFilter_Include`` or ``MulticastSourceFilter_Exclude`` (int).
:raises ConfigError: for any other text.

Example::

    ParseMulticastFilter(\"Include\")   # 1")
PV_DOC(API::MulticastFilterToString, "Returns the text of a multicast source filter mode: \"exclude\" or \"include\".

:param filter: a ``MulticastSourceFilter_*`` constant.
:type filter: int
:returns: the text (str).
:raises RuntimeError: for a number that is no filter mode.")
PV_DOC(API::ConvertTimeUnitToString, "Returns the text of a time unit: \"s\", \"ms\", \"us\" or \"ns\".

:param unit: a ``TimeUnit_*`` constant.
:type unit: int
:returns: the text (str).
:raises RuntimeError: for a number that is no time unit.")
PV_DOC(API::ParseTimeUnitFromString, "Returns the time unit named by a text: exactly \"s\", \"ms\", \"us\" or \"ns\" (letter case
matters).

:param text: the unit text.
:type text: str
:returns: a ``TimeUnit_*`` constant (int).
:raises ConfigError: for any other text.

Example::

    ParseTimeUnitFromString(\"ms\")   # TimeUnit_Milliseconds")
PV_DOC(API::ToNanoseconds, "Returns the number of nanoseconds in one time unit.

:param unit: a ``TimeUnit_*`` constant.
:type unit: int
:returns: 1000000000, 1000000, 1000 or 1 (int).
:raises RuntimeError: for a number that is no time unit.

Example::

    ToNanoseconds(TimeUnit_Milliseconds)   # 1000000")

/* Operations of every API object. */
PV_DOC(API::AbstractObject::DescriptionGet, "Refreshes the object and everything below it from the servers, then returns a plain-text
description of its attributes and of its children.

:param format: the text format; ``DescriptionFormat_PlainText`` (the default) is the only one.
:type format: int
:returns: the description (str).

Example::

    print(port.DescriptionGet())")
PV_DOC(API::AbstractObject::Refresh, "Fetches the current values of the object and of every object below it from the servers.")
