"""Module initialisation: method table, build flags, read-only limits, enumeration constants
and the shared registry of wrapper types."""

import sys

import pytest

import _packetvane
import packetvanell

CONSTANTS = [
    ("ResultDataType_Cumulative", 0), ("ResultDataType_Interval", 1),
    ("FrameTagType_TimeStamp", 0), ("FrameTagType_SequenceNumber", 1),
    ("TimeStampFormat_Microseconds", 0), ("TimeStampFormat_Microseconds_CRC", 1),
    ("TimeStampFormat_TenNanoseconds", 2),
    ("SequenceNumberFormat_SequenceNumber_0", 0), ("SequenceNumberFormat_SequenceNumber_0_CRC", 1),
    ("LinkStatus_Offline", 0), ("LinkStatus_Online", 1), ("LinkStatus_Unplugged", 2), ("LinkStatus_Unknown", 3),
    ("LinkType_Ethernet", 0), ("LinkType_USB", 1),
    ("PhysicalInterfaceType_Trunk", 0), ("PhysicalInterfaceType_NonTrunk", 1),
    ("PhysicalInterfaceType_NonTrunkUSB", 2),
    ("IGMPVersion_IGMPv1", 1), ("IGMPVersion_IGMPv2", 2), ("IGMPVersion_IGMPv3", 3),
    ("MLDVersion_MLDv1", 1), ("MLDVersion_MLDv2", 2),
    ("MulticastSourceFilter_Exclude", 0), ("MulticastSourceFilter_Include", 1),
    ("RetransmissionPolicy_Unknown", 0), ("RetransmissionPolicy_RfcSuggested", 1),
    ("RetransmissionPolicy_FixedTiming", 2),
    ("TimeUnit_Seconds", 0), ("TimeUnit_Milliseconds", 1), ("TimeUnit_Microseconds", 2),
    ("TimeUnit_Nanoseconds", 3),
    ("DescriptionFormat_PlainText", 0),
    ("Packetvane_DefaultTimeout", 10000000000),
    ("StreamRuntimeStatus_transmit_error_status_UNKNOWN", -1),
    ("StreamRuntimeStatus_transmit_error_status_NONE", 0),
    ("StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES", 1),
    ("StreamRuntimeStatus_transmit_error_source_UNKNOWN", -1),
    ("StreamRuntimeStatus_transmit_error_source_NONE", 0),
    ("StreamRuntimeStatus_transmit_error_source_INTERFACE_HARDWARE", 1),
    ("StreamRuntimeStatus_transmit_error_source_SCHEDULING_CONFLICT", 2),
    ("StreamRuntimeStatus_transmit_error_source_TXUSER", 3),
    ("StreamRuntimeStatus_transmit_status_UNKNOWN", -1),
    ("StreamRuntimeStatus_transmit_status_INACTIVE", 0),
    ("StreamRuntimeStatus_transmit_status_ACTIVE", 1),
    ("TCPConnectionState_CLOSED", 1), ("TCPConnectionState_LISTEN", 2),
    ("TCPConnectionState_SYN_RECEIVED", 3), ("TCPConnectionState_SYN_SENT", 4),
    ("TCPConnectionState_ESTABLISHED", 5), ("TCPConnectionState_FIN_WAIT_1", 6),
    ("TCPConnectionState_FIN_WAIT_2", 7), ("TCPConnectionState_CLOSING", 8),
    ("TCPConnectionState_CLOSE_WAIT", 9), ("TCPConnectionState_LAST_ACK", 10),
    ("TCPConnectionState_TIME_WAIT", 11),
    ("TCPCongestionAvoidanceAlgorithm__None", 0), ("TCPCongestionAvoidanceAlgorithm_NewReno", 1),
    ("TCPCongestionAvoidanceAlgorithm_NewRenoWithCubic", 2), ("TCPCongestionAvoidanceAlgorithm_Sack", 3),
    ("TCPCongestionAvoidanceAlgorithm_SackWithCubic", 4),
    ("HTTPRequestMethod_Undefined", 0), ("HTTPRequestMethod_Options", 1), ("HTTPRequestMethod_Get", 2),
    ("HTTPRequestMethod_Head", 3), ("HTTPRequestMethod_Post", 4), ("HTTPRequestMethod_Put", 5),
    ("HTTPRequestMethod_Delete", 6), ("HTTPRequestMethod_Trace", 7),
    ("HTTPRequestStatus_Configuration", 0), ("HTTPRequestStatus_Scheduled", 1),
    ("HTTPRequestStatus_Connecting", 2), ("HTTPRequestStatus_Running", 3), ("HTTPRequestStatus_Finished", 4),
    ("HTTPRequestStatus_Stopped", 5), ("HTTPRequestStatus_Error", 6),
    ("HTTPMultiClientStatus_Configuration", 0), ("HTTPMultiClientStatus_Scheduled", 1),
    ("HTTPMultiClientStatus_Running", 2), ("HTTPMultiClientStatus_Finished", 3),
    ("HTTPMultiClientStatus_Stopped", 4),
    ("HTTPRequestType_Size", 0), ("HTTPRequestType_Duration", 1),
    ("HTTPSessionInfo_Role_Client", 0), ("HTTPSessionInfo_Role_Server", 1),
    ("HTTPMultiServerStatus_Stopped", 0), ("HTTPMultiServerStatus_Started", 1),
    ("HTTPClient_RequestStartType_Direct", 0), ("HTTPClient_RequestStartType_Scheduled", 1),
    ("HTTPServerStatus_Running", 0), ("HTTPServerStatus_Stopped", 1), ("HTTPServerStatus_Error", 2),
    ("HTTPServerStatus_Unknown", 3),
    ("EthernetEncoding_SNAP", 0), ("EthernetEncoding_DIX", 1),
    ("PPPoEStatus_Initial", 0), ("PPPoEStatus_Discovering", 1), ("PPPoEStatus_Requesting", 2),
    ("PPPoEStatus_SessionActive", 3), ("PPPoEStatus_Terminated", 4),
    ("ModifierType_GrowingSize", 0), ("ModifierType_RandomSize", 1), ("ModifierType_MultiBurst", 2),
    ("ModifierType_NormalDistributionTiming", 3),
    ("FrameSizeModifier_DEFAULT_MIN_SIZE", 60), ("FrameSizeModifier_DEFAULT_MAX_SIZE", 1514),
    ("FrameSizeModifierGrowing_DEFAULT_ITERATION", 1), ("FrameSizeModifierGrowing_DEFAULT_STEP_SIZE", 1),
    ("PacketvanePortResultRxData_CounterType_RxBroadcast", 0),
    ("PacketvanePortResultRxData_CounterType_RxUnicast", 1),
    ("PacketvanePortResultRxData_CounterType_RxAll", 2),
    ("ScheduleGroupStatus_Configuration", 0), ("ScheduleGroupStatus_Prepared", 1),
    ("ScheduleGroupStatus_Started", 2), ("ScheduleGroupStatus_Stopped", 3), ("ScheduleGroupStatus_Error", 4),
    ("LogLevel_Debug", 0), ("LogLevel_Info", 1), ("LogLevel_Warning", 2), ("LogLevel_Error", 3),
    ("LogLevel_Critical", 4),
    ("DeviceStatus_Unavailable", 0), ("DeviceStatus_Available", 1), ("DeviceStatus_Reserved", 2),
    ("DeviceStatus_Starting", 3), ("DeviceStatus_Running", 4),
    ("CapabilityValue_Type_BOOLEAN", 0), ("CapabilityValue_Type_INTEGER", 1), ("CapabilityValue_Type_STRING", 2),
    ("DeviceOsType_Android", 0), ("DeviceOsType_iOS", 1), ("DeviceOsType_OSx", 2), ("DeviceOsType_Linux", 3),
    ("DeviceOsType_Windows", 4), ("DeviceOsType_Unknown", 5),
    ("NetworkInterfaceType_Unknown", 0), ("NetworkInterfaceType_Loopback", 1),
    ("NetworkInterfaceType_Ethernet", 2), ("NetworkInterfaceType_WiFi", 3),
    ("WiFiLinkState_Unknown", 0), ("WiFiLinkState_Invalid", 1), ("WiFiLinkState_Unassociated", 2),
    ("WiFiLinkState_Idle", 3), ("WiFiLinkState_Active", 4),
    ("WiFiBand_Unknown", 0), ("WiFiBand_Band_2_4_GHz", 1), ("WiFiBand_Band_5_GHz", 2),
    ("WiFiBand_Band_6_GHz", 3), ("WiFiBand_Band_60_GHz", 4),
]

BUILD_FLAGS = [
    "KORVANTA_ARCHLIB_HAVE_COMPAT_WARNINGS",
    "KORVANTA_COMPAT_HAS_CXX0X",
    "KORVANTA_COMPAT_HAS_CPP0X",
    "KORVANTA_COMPAT_HAS_CXX11",
]

LIMITS = [
    ("MAX_U_INT16", 65535),
    ("MAX_U_INT32", 4294967295),
    ("MAX_U_INT64", 18446744073709551615),
    ("MAX_INT16", 32767),
    ("MAX_INT32", 2147483647),
    ("MAX_INT64", 9223372036854775807),
]


def module_functions():
    return [name for name, value in vars(_packetvane).items() if callable(value) and name != "cvar"]


def test_every_constant_has_its_value_and_they_are_added_in_order():
    assert len(CONSTANTS) == 149
    for name, value in CONSTANTS:
        assert type(getattr(_packetvane, name)) is int, name
        assert getattr(_packetvane, name) == value, name
    names = list(vars(_packetvane))
    positions = [names.index(name) for name, _ in CONSTANTS]
    assert positions == sorted(positions)
    # The build flags come first, the enumeration constants after cvar.
    assert names.index(BUILD_FLAGS[-1]) < names.index("cvar") < positions[0]


def test_build_flags_are_zero():
    for name in BUILD_FLAGS:
        assert type(getattr(_packetvane, name)) is int and getattr(_packetvane, name) == 0


def test_limits_are_read_only_variables_of_cvar():
    cvar = _packetvane.cvar
    for name, value in LIMITS:
        assert type(getattr(cvar, name)) is int and getattr(cvar, name) == value
        with pytest.raises(AttributeError) as raised:
            setattr(cvar, name, 1)
        assert str(raised.value) == "Variable %s is read-only." % name
        assert getattr(cvar, name) == value
    assert str(cvar) == "(MAX_INT64, MAX_INT32, MAX_INT16, MAX_U_INT64, MAX_U_INT32, MAX_U_INT16)"
    for action in (lambda: cvar.MAX_FOO, lambda: setattr(cvar, "MAX_FOO", 1)):
        with pytest.raises(AttributeError) as raised:
            action()
        assert str(raised.value) == "Unknown C global variable 'MAX_FOO'"


def test_method_table_starts_with_the_instance_method_helper_and_has_no_init_entries():
    functions = module_functions()
    assert functions[0] == "SWIG_PyInstanceMethod_New"
    assert not [name for name in functions if name.endswith("_swiginit")]
    wrapped = _packetvane.SWIG_PyInstanceMethod_New(len)
    assert type(wrapped).__name__ == "instancemethod"


def test_the_module_has_no_docstring():
    # Which functions carry a documentation text is listed in python/manifest.txt.
    assert _packetvane.__doc__ is None


def test_functions_take_positional_arguments_only():
    with pytest.raises(TypeError):
        _packetvane.ToNanoseconds(unit=1)
    with pytest.raises(TypeError):
        _packetvane.ToNanoseconds(1, 2)


def test_registry_is_shared_with_other_modules_of_the_same_runtime():
    capsule = sys.modules["swig_runtime_data4"].type_pointer_capsule
    assert type(capsule).__name__ == "PyCapsule"
    assert "swig_runtime_data4.type_pointer_capsule" in repr(capsule)
    # A second module joins the registry: its objects of the library's types are the module's.
    import pvtesthooks

    root = pvtesthooks.TreeCreate("shared")
    try:
        assert isinstance(root.AsObject(), packetvanell.AbstractObject)
        assert "Name: shared" in _packetvane.AbstractObject_DescriptionGet(root.AsObject())
    finally:
        pvtesthooks.TreeDestroy(root)

