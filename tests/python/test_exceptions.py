"""The exception classes scripts create and catch, and the translation of every library error
raised inside a wrapper into a Python exception."""

import pytest

import _packetvane
import packetvanell

# Python name, base class, message of an exception whose information is "X".
CLASSES = [
    ("TechnicalError", "PacketvaneAPIException", "Technical error: X"),
    ("DomainError", "PacketvaneAPIException", "Domain error: X"),
    ("ConfigError", "DomainError", "Config error: X"),
    ("InitializationError", "DomainError", None),
    ("InProgressError", "DomainError", None),
    ("AddressResolutionFailed", "InitializationError", None),
    ("DHCPFailed", "InitializationError", None),
    ("RouterRequired", "InitializationError", None),
    ("RouterSolicitationFailed", "InitializationError", None),
    ("TCPAlreadyConnected", "InitializationError", None),
    ("TCPConnectionRefused", "InitializationError", None),
    ("TCPConnectionTimeout", "InitializationError", None),
    ("TCPConnectionResetByPeer", "DomainError", None),
    ("TCPConnectionAborted", "DomainError", None),
    ("PortNumberAlreadyUsed", "ConfigError", "Port number already in use: X"),
    ("PacketvaneServerUnreachable", "DomainError", "Failed to connect with the Packetvane server: X"),
    ("TrystwellUnreachable", "DomainError", None),
    ("PacketvaneServerIncompatible", "DomainError", None),
    ("UnsupportedFeature", "DomainError", None),
    ("ResponseTimeout", "DomainError", None),
]
NAMES = [name for name, _, _ in CLASSES]


def test_the_base_class():
    assert issubclass(packetvanell.PacketvaneAPIException, Exception)
    error = packetvanell.PacketvaneAPIException()
    assert error.getInfo() == "" and error.what() == error.getMessage()
    handle = _packetvane.new_PacketvaneAPIException()
    assert type(handle).__name__ == "SwigPyObject" and handle.own()
    with pytest.raises(TypeError):
        _packetvane.new_PacketvaneAPIException("info")


@pytest.mark.parametrize("name, base, message", CLASSES)
def test_each_class_is_constructible_and_catchable(name, base, message):
    cls = getattr(packetvanell, name)
    assert cls.__bases__ == (getattr(packetvanell, base),)
    empty = cls()
    assert empty.getInfo() == ""
    error = cls("X")
    assert error.getInfo() == "X"
    assert error.what() == error.getMessage() == str(error)
    if message is not None:
        assert error.getMessage() == message
    with pytest.raises(packetvanell.PacketvaneAPIException) as raised:
        raise error
    assert raised.value is error
    # The module functions behind the class.
    handle = getattr(_packetvane, "new_" + name)("info")
    assert type(handle).__name__ == "SwigPyObject" and handle.own()
    assert _packetvane.PacketvaneAPIException_getInfo(handle) == "info"
    assert getattr(_packetvane, "delete_" + name)(handle) is None
    with pytest.raises(ValueError) as raised:
        getattr(_packetvane, "new_" + name)(None)
    assert str(raised.value) == ("invalid null reference in method 'new_%s', argument 1 of type "
                                 "'std::string const &'" % name)
    with pytest.raises(NotImplementedError) as raised:
        getattr(_packetvane, "new_" + name)(1)
    assert str(raised.value) == (
        "Wrong number or type of arguments for overloaded function 'new_%s'.\n"
        "  Possible C/C++ prototypes are:\n"
        "    API::%s::%s()\n"
        "    API::%s::%s(std::string const &)\n" % (name, name, name, name, name))


def test_accessors_take_any_exception_object_and_nothing_else():
    error = packetvanell.PortNumberAlreadyUsed("4000")
    assert _packetvane.PacketvaneAPIException_getMessage(error) == "Port number already in use: 4000"
    assert _packetvane.PacketvaneAPIException_what(error) == "Port number already in use: 4000"
    for accessor in ("getInfo", "getMessage", "what"):
        with pytest.raises(TypeError) as raised:
            getattr(_packetvane, "PacketvaneAPIException_" + accessor)(packetvanell.StringList())
        assert str(raised.value) == ("in method 'PacketvaneAPIException_%s', argument 1 of type "
                                     "'API::Exception const *'" % accessor)


def refresh_failing_with(node, kind, info):
    node.FailWith(kind, info)
    try:
        _packetvane.AbstractObject_Refresh(node.AsObject())
    finally:
        node.FailWith("", "")


@pytest.mark.parametrize("name", NAMES)
def test_a_library_error_arrives_as_its_class_with_its_information(tree, name):
    node = tree[1]
    with pytest.raises(Exception) as raised:
        refresh_failing_with(node, name, "info of " + name)
    caught = raised.value
    assert type(caught) is getattr(packetvanell, name)
    assert caught.getInfo() == "info of " + name
    assert caught.getMessage() == getattr(packetvanell, name)("info of " + name).getMessage()
    assert caught.what() == caught.getMessage()
    assert caught.thisown  # the copy belongs to the Python exception


def test_private_errors_arrive_as_their_public_class(tree):
    with pytest.raises(packetvanell.ConfigError) as raised:
        refresh_failing_with(tree[1], "OutOfRange", "300")
    assert type(raised.value) is packetvanell.ConfigError
    assert raised.value.getInfo() == "300"
    assert raised.value.getMessage() == "Value outside of allowed range: 300"


@pytest.mark.parametrize("kind, text", [
    ("Exception", "API::Exception: . Info: the info"),
    ("InvalidEnum", "API::InvalidEnumException<API::TimeUnit>: localhost\tInvalidEnumException\tAPI::TimeUnit: 9"),
    ("std", "std::out_of_range: the info"),
    ("anonymous", "C++ anonymous exception"),
])
def test_other_errors_arrive_as_runtime_error(tree, kind, text):
    with pytest.raises(RuntimeError) as raised:
        refresh_failing_with(tree[1], kind, "the info")
    assert type(raised.value) is RuntimeError
    assert str(raised.value) == text


def test_without_registered_classes_the_copy_arrives_inside_runtime_error(isolated):
    finished = isolated("""
        import _packetvane, pvtesthooks
        root = pvtesthooks.TreeCreate("root")
        root.FailWith("DHCPFailed", "no lease")
        try:
            _packetvane.AbstractObject_Refresh(root.AsObject())
        except RuntimeError as error:
            handle = error.args[0]
            print(type(handle).__name__, handle.own())
            print(_packetvane.PacketvaneAPIException_getInfo(handle))
        pvtesthooks.TreeDestroy(root)
    """)
    assert finished.returncode == 0, finished.stderr
    # With no class registered there is no destructor to call either: the handle says so.
    assert finished.stdout.splitlines() == [
        "SwigPyObject True",
        "no lease",
        "swig/python detected a memory leak of type 'API::DHCPFailed *', no destructor found.",
    ]
