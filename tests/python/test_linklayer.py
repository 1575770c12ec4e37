"""A port's link layer from Python: its Ethernet layer 2 (MAC address and encoding), its VLAN tags
on a server that stacks them and on one that keeps a single tag, and the layer rules of the port.
The module's fake traffic server stacks tags and answers every "VLAN.GetCount" with 1 unless a
test says otherwise."""

import ast

import pytest

import _packetvane
import packetvanell
from conftest import OUTCOME_OF, RequestLog, argument_text, cut_short, identifier_of, raises, run_isolated, start_fake


@pytest.fixture
def ethernet(port):
    return port.Layer2EthIISet()


def config_error(function, *arguments):
    """Calls the function, which must raise exactly ConfigError; returns its message."""
    with pytest.raises(packetvanell.ConfigError) as raised:
        function(*arguments)
    assert type(raised.value) is packetvanell.ConfigError
    return raised.value.getMessage()


def test_layer_rules_reach_python_as_config_errors(port, requests):
    requests.new()
    assert config_error(port.Layer2EthIIGet) == "Layer 2 not set"
    assert config_error(port.Layer25VlanAdd) == "Layer 2 not set"
    assert config_error(port.Layer25PPPoEAdd) == "Layer 2 not set"
    assert requests.new() == []
    ethernet = port.Layer2EthIISet()
    assert isinstance(ethernet, packetvanell.EthernetConfiguration)
    assert isinstance(ethernet, packetvanell.Layer2Configuration) and isinstance(ethernet, packetvanell.AbstractObject)
    assert port.Layer2EthIIGet().this == ethernet.this
    assert config_error(port.Layer2EthIISet) == "Layer 2 already set"
    assert requests.new() == []


def test_mac_is_sent_as_written_and_kept_once_accepted(port, ethernet, fake, requests):
    identifier = identifier_of(port, requests)
    assert ethernet.MacGet() == "" and ethernet.TypeGet() == _packetvane.EthernetEncoding_DIX
    ethernet.MacSet("00:11:22:33:44:55")
    assert requests.new() == ['Port.SetMAC L[%s,S["00:11:22:33:44:55"]]' % identifier]
    assert ethernet.MacGet() == "00:11:22:33:44:55"
    assert "MAC: 00:11:22:33:44:55" in port.DescriptionGet()

    fake.fail("Port.SetMAC", ["DomainError", "ConfigError", "BadMACAddress"], "no mac")
    try:
        assert config_error(ethernet.MacSet, "no mac") == "Bad MAC address: no mac"
    finally:
        fake.reset("Port.SetMAC")
    assert ethernet.MacGet() == "00:11:22:33:44:55"

    ethernet.TypeSet(_packetvane.EthernetEncoding_SNAP)
    assert ethernet.TypeGet() == 0
    ethernet.TypeSet(5)  # kept unchecked; only the text conversion refuses it
    assert ethernet.TypeGet() == 5
    requests.new()
    for value, kind in ((2147483648, OverflowError), ("DIX", TypeError)):
        raises(kind, argument_text("EthernetConfiguration_TypeSet", 2, "API::EthernetEncoding"),
               _packetvane.EthernetConfiguration_TypeSet, ethernet, value)
    raises(ValueError, "invalid null reference " + argument_text("EthernetConfiguration_MacSet", 2, "std::string const &"),
           _packetvane.EthernetConfiguration_MacSet, ethernet, None)
    assert requests.new() == []


@pytest.mark.parametrize("text, valid", [
    ("00:11:22:33:44:55", True), ("0:1:2:3:4:5", True), ("00-11.22:33-44.55", True), ("0011.2233.4455", True),
    ("0a1b2c3d4e5f", True), ("AA:bb:CC:dd:EE:ff", True),
    ("", False), ("00:11:22:33:44", False), ("000:11:22:33:44:55", False), ("0011.22334455", False),
    ("00:11:22:33:44:55 ", False),
])
def test_mac_text_check(text, valid):
    assert _packetvane.EthernetConfiguration_IsValidMacAddress(text) is valid


def test_encoding_texts():
    assert [_packetvane.ConvertEthernetEncodingToString(value) for value in (0, 1)] == ["SNAP", "DIX"]
    assert [_packetvane.ParseEthernetEncoding(text) for text in ("dix", "Snap", "DIX")] == [1, 0, 1]
    with pytest.raises(RuntimeError) as raised:
        _packetvane.ConvertEthernetEncodingToString(5)
    assert str(raised.value) == ("API::InvalidEnumException<API::EthernetEncoding>: "
                                 "localhost\tInvalidEnumException\tAPI::EthernetEncoding: 5")
    assert config_error(_packetvane.ParseEthernetEncoding, " DIX") == "Failed to parse enum string: EthernetEncoding:  DIX"
    raises(TypeError, argument_text("ParseEthernetEncoding", 1, "std::string"), _packetvane.ParseEthernetEncoding, None)


def test_stacked_tags_are_addressed_by_their_index(port, ethernet, fake, requests):
    identifier = identifier_of(port, requests)
    first = port.Layer25VlanAdd()
    fake.reply("VLAN.GetCount", "I32[2]")
    try:
        second = port.Layer25VlanAdd()
    finally:
        fake.reset("VLAN.GetCount")
    pair = ["VLAN.AddVLANTag L[%s]" % identifier, "VLAN.GetCount L[%s]" % identifier]
    assert requests.new() == pair + pair
    assert isinstance(first, packetvanell.VLANTag) and isinstance(first, packetvanell.Layer25Configuration)
    tags = port.Layer25VlanGet()
    assert isinstance(tags, packetvanell.Layer25VlanList)
    assert [tag.this for tag in tags] == [first.this, second.this]

    second.IDSet(4095)
    second.DropEligibleSet(True)
    assert second.IDGet() == 4095 and second.DropEligibleGet() is True  # cached
    assert second.ProtocolIDGet() == 33024
    assert requests.new() == ["VLAN.SetIdByIndex L[%s,I32[1],I32[4095]]" % identifier,
                              "VLAN.SetDropEligibleByIndex L[%s,I32[1],I32[1]]" % identifier,
                              "VLAN.GetProtocolIdByIndex L[%s,I32[1]]" % identifier]

    # Removing a tag sends nothing; the copy taken before still holds both.
    port.Layer25VlanRemove(first)
    assert requests.new() == []
    assert [tag.this for tag in port.Layer25VlanGet()] == [second.this] and len(tags) == 2
    with pytest.raises(ReferenceError):
        first.IDGet()


@pytest.mark.parametrize("held", ["VLAN.AddVLANTag", "VLAN.GetCount"])
def test_a_tag_add_cut_short_lists_the_tag_the_server_stacked(port, ethernet, fake, requests, held):
    # Cut short once its add went out, in that wait or in the count's after it: the server stacked
    # the tag, so the port lists it. Its index is learnt at its first request, from the count less
    # the tags added since, and the next add stacks another tag above it.
    identifier = identifier_of(port, requests)
    cut_short(fake, held, port.Layer25VlanAdd)
    (cut,) = port.Layer25VlanGet()
    add = "VLAN.AddVLANTag L[%s]" % identifier
    count = "VLAN.GetCount L[%s]" % identifier
    assert requests.new() == ([add] if held == "VLAN.AddVLANTag" else [add, count])
    fake.reply("VLAN.GetCount", "I32[2]")
    try:
        second = port.Layer25VlanAdd()
        cut.IDSet(10)
        second.IDSet(20)
    finally:
        fake.reset("VLAN.GetCount")
    assert requests.new() == [add, count, count, "VLAN.SetIdByIndex L[%s,I32[0],I32[10]]" % identifier,
                              "VLAN.SetIdByIndex L[%s,I32[1],I32[20]]" % identifier]
    assert [tag.this for tag in port.Layer25VlanGet()] == [cut.this, second.this]
    cut.PrioritySet(3)  # the index is known from then on
    assert cut.IDGet() == 10
    assert requests.new() == ["VLAN.SetPriorityByIndex L[%s,I32[0],I32[3]]" % identifier]
    port.Layer25VlanRemove(cut)  # sends nothing: the tag stays on the server until the port goes
    assert requests.new() == []


REFUSAL = ["DomainError", "ConfigError", "MaxVLANCountExceeded"]


def refused_late_add(fake, port):
    """Layer25VlanAdd cut short in "VLAN.AddVLANTag", whose reply, held meanwhile, is then the
    server's refusal; returns the tag the port listed while that reply was held."""
    before = [tag.this for tag in port.Layer25VlanGet()]
    fake.fail("VLAN.AddVLANTag", REFUSAL, "1")
    try:
        cut_short(fake, "VLAN.AddVLANTag", port.Layer25VlanAdd, release=False)
        (refused,) = [tag for tag in port.Layer25VlanGet() if tag.this not in before]
    finally:
        fake.release("VLAN.AddVLANTag")
        fake.reset("VLAN.AddVLANTag")
    return refused


@pytest.mark.parametrize("first", ["the list", "the tag"])
def test_a_tag_add_the_server_refused_late_is_dropped(port, ethernet, fake, server, requests, first):
    # The port holds one tag, set to 7. A second add, cut short, is refused when its reply comes:
    # the server stacked nothing, so the port drops that tag, and no request of it names the first
    # tag's index. Its own call, made first, raises the refusal and sends nothing.
    identifier = identifier_of(port, requests)
    kept = port.Layer25VlanAdd()
    kept.IDSet(7)
    requests.new()
    refused = refused_late_add(fake, port)
    server.TimestampGet()  # the refusal has come
    if first == "the tag":
        assert config_error(refused.IDSet, 5) == "Too many VLAN tags. Maximum allowed number of VLAN tags is 1."
    assert [tag.this for tag in port.Layer25VlanGet()] == [kept.this]
    with pytest.raises(ReferenceError):
        refused.IDSet(5)
    assert kept.IDGet() == 7
    kept.PrioritySet(3)
    assert [request for request in requests.new() if request.startswith("VLAN.")] == [
        "VLAN.AddVLANTag L[%s]" % identifier, "VLAN.SetPriorityByIndex L[%s,I32[0],I32[3]]" % identifier]


def test_a_tag_in_doubt_below_a_refused_one_counts_only_what_the_server_stacked(port, ethernet, fake, server,
                                                                                  requests):
    # Two adds cut short: the server takes the first and refuses the second. The first tag's index
    # is the count less the one tag the server stacked from its add on.
    identifier = identifier_of(port, requests)
    cut_short(fake, "VLAN.AddVLANTag", port.Layer25VlanAdd, release=False)
    refused = refused_late_add(fake, port)
    (first,) = [tag for tag in port.Layer25VlanGet() if tag.this != refused.this]
    first.IDSet(5)
    assert [tag.this for tag in port.Layer25VlanGet()] == [first.this]
    add = "VLAN.AddVLANTag L[%s]" % identifier
    assert [request for request in requests.new() if request.startswith("VLAN.")] == [
        add, add, "VLAN.GetCount L[%s]" % identifier, "VLAN.SetIdByIndex L[%s,I32[0],I32[5]]" % identifier]


# A port with two tags: `kept`, and one whose add was cut short in its wait and whose late reply
# has come (a round trip after it) with no call to collect it yet. Then, inside the wait of another
# port's withheld request (where the check has not run for a slice, so that the next one runs at
# once), `call` is made on the port with a handler armed for its first wait check: the handler
# orders what the call sent so far (a round trip on the connection), notes the adds logged by then
# and destroys the port, or raises KeyboardInterrupt. The script prints the call's outcome, the
# adds logged when the handler ran ("-": it did not run inside the call) and all the adds logged
# once the call ended.
IN_FIRST_CHECK = """
import signal
import packetvanell
import pvtesthooks as hooks
from fake_server import FakeServer

signal.signal(signal.SIGINT, signal.default_int_handler)

class Done(Exception):
    pass
""" + OUTCOME_OF + """
def interrupt(number, frame):
    raise KeyboardInterrupt()

fake = FakeServer()
server = packetvanell.PV().ServerAdd(fake.address, fake.port)
port = server.PortCreate("trunk-1-1")
other = server.PortCreate("trunk-1-2")
port.Layer2EthIISet()
kept = port.Layer25VlanAdd()

seen = len(fake.log())
fake.defer("VLAN.AddVLANTag")
signal.signal(signal.SIGUSR1, interrupt)
hooks.SignalAtNextCheck(signal.SIGUSR1)
assert outcome_of(port.Layer25VlanAdd) == "KeyboardInterrupt"
fake.wait_log(seen + 1)
fake.release("VLAN.AddVLANTag")
fake.reset("VLAN.AddVLANTag")
server.TimestampGet()  # the late reply has come

calls = {"get": port.Layer25VlanGet, "add": port.Layer25VlanAdd, "remove": lambda: port.Layer25VlanRemove(kept)}
start = len(fake.log())
noted = {}

def in_first_check(number, frame):
    server.TimestampGet()
    noted["adds"] = fake.logged_commands(start).count("VLAN.AddVLANTag")
    if %(destroys)r:
        server.PortDestroy(port)
    else:
        raise KeyboardInterrupt()

def in_other_wait(number, frame):
    signal.signal(signal.SIGUSR1, in_first_check)
    hooks.SignalAtNextCheck(signal.SIGUSR1)
    try:
        noted["outcome"] = outcome_of(calls[%(call)r])
    finally:
        hooks.SignalAtNextCheck(0)
    raise Done()

fake.withhold("Port.GetMDL")
signal.signal(signal.SIGUSR2, in_other_wait)
hooks.SignalAtNextCheck(signal.SIGUSR2)
assert outcome_of(other.MDLGet) == "Done"
fake.reset("Port.GetMDL")
server.TimestampGet()
print(noted["outcome"], noted.get("adds", "-"), fake.logged_commands(start).count("VLAN.AddVLANTag"), flush=True)
packetvanell.PV().ServerRemove(server)
fake.close()
"""

VLAN_LIST_CALLS = ["get", "add", "remove"]


@pytest.mark.parametrize("call", VLAN_LIST_CALLS)
def test_a_port_destroyed_in_the_first_wait_check_of_a_vlan_list_call_ends_it_soundly(call):
    # The late adds are collected without a wait: the handler runs in no wait of the list calls
    # but the add's own, which then ends with ReferenceError, and the script goes on.
    finished = run_isolated(IN_FIRST_CHECK % {"call": call, "destroys": True})
    assert finished.returncode == 0, finished.stdout + finished.stderr
    outcome, _, _ = finished.stdout.split()
    assert outcome == ("ReferenceError" if call == "add" else "returned")


def test_a_keyboard_interrupt_in_the_first_wait_check_of_a_vlan_add_ends_it_there():
    # The handler runs in the wait of the new tag's add (which went out before it, and so counts):
    # the call ends with the KeyboardInterrupt, and no add goes out after the handler.
    finished = run_isolated(IN_FIRST_CHECK % {"call": "add", "destroys": False})
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.split() == ["KeyboardInterrupt", "1", "1"]


# A port with a tag `kept` and a tag X whose add was cut short in its wait, its reply held ("the
# add refused": held as the server's refusal); for "an earlier tag", a tag W between them whose
# add was cut short too and whose reply has come (a later add collected it without a wait). The
# collecting call (X.IDGet(), or W.IDSet(7), which learns W's index and so collects X's add)
# waits for X's reply, and a handler runs in the first check of that wait. By `cut`, the handler
# first lets the reply come and orders it (a round trip), unless "before the reply came"; with
# `lists`, it then lists the port's tags; with `cut`, it then raises KeyboardInterrupt, after
# which the reply comes and the same call is made again. The script prints what the (last)
# collecting call gave, the VLAN requests sent from the first one on, the tags listed after it,
# whether the handler ran and what the handler listed.
IN_COLLECTING_WAIT = """
import signal
import packetvanell
import pvtesthooks as hooks
from fake_server import FakeServer

signal.signal(signal.SIGINT, signal.default_int_handler)
""" + OUTCOME_OF + """
CASE, LISTS, CUT = %(case)r, %(lists)r, %(cut)r
REFUSAL = ["DomainError", "ConfigError", "MaxVLANCountExceeded"]

def interrupt(number, frame):
    raise KeyboardInterrupt()

def result_of(call):
    try:
        return "returned %%r" %% (call(),)
    except BaseException as error:
        text = error.getMessage() if hasattr(error, "getMessage") else str(error)
        return "%%s: %%s" %% (type(error).__name__, text)

fake = FakeServer()
server = packetvanell.PV().ServerAdd(fake.address, fake.port)
port = server.PortCreate("trunk-1-1")
start = len(fake.log())
port.MDLGet()
(query,) = fake.log(start)
identifier = query.arguments[len("L["):-1]
port.Layer2EthIISet()
kept = port.Layer25VlanAdd()

def cut_add():
    # Layer25VlanAdd cut short in the first check of its add's wait (the add went out before it);
    # the add's reply stays held. Returns the tag the port lists for it.
    before = [tag.this for tag in port.Layer25VlanGet()]
    seen = len(fake.log())
    fake.defer("VLAN.AddVLANTag")
    signal.signal(signal.SIGUSR1, interrupt)
    hooks.SignalAtNextCheck(signal.SIGUSR1)
    assert outcome_of(port.Layer25VlanAdd) == "KeyboardInterrupt"
    fake.wait_log(seen + 1)
    (made,) = [tag for tag in port.Layer25VlanGet() if tag.this not in before]
    return made

if CASE == "an earlier tag":
    earlier = cut_add()
    fake.release("VLAN.AddVLANTag")
    fake.reset("VLAN.AddVLANTag")
    server.TimestampGet()  # its reply has come
if CASE == "the add refused":
    fake.fail("VLAN.AddVLANTag", REFUSAL, "1")
cut = cut_add()
fake.reply("VLAN.GetCount", {"the add taken": "I32[2]", "the add refused": "I32[1]", "an earlier tag": "I32[3]"}[CASE])
fake.reply("VLAN.GetIdByIndex", "I32[42]")
collecting = {"the add taken": cut.IDGet, "the add refused": cut.IDGet,
              "an earlier tag": lambda: earlier.IDSet(7)}[CASE]

noted = {"ran": False, "listed in the wait": None}

def in_wait(number, frame):
    noted["ran"] = True
    if CUT != "before the reply came":
        fake.release("VLAN.AddVLANTag")
        server.TimestampGet()  # the reply has come
    if LISTS:
        noted["listed in the wait"] = len(port.Layer25VlanGet())
    if CUT:
        raise KeyboardInterrupt()

seen = len(fake.log())
signal.signal(signal.SIGUSR1, in_wait)
hooks.SignalAtNextCheck(signal.SIGUSR1)
try:
    outcome = result_of(collecting)
finally:
    hooks.SignalAtNextCheck(0)
if CUT:
    assert outcome == "KeyboardInterrupt: ", outcome
    fake.release("VLAN.AddVLANTag")
    server.TimestampGet()
    outcome = result_of(collecting)
fake.reset("VLAN.AddVLANTag")
server.TimestampGet()  # orders what the calls sent
sent = [entry.command + " " + entry.arguments.replace(identifier, "P") for entry in fake.log(seen)
        if entry.command.startswith("VLAN.")]
print(repr({"call": outcome, "requests": sent, "listed": len(port.Layer25VlanGet()), "ran": noted["ran"],
            "listed in the wait": noted["listed in the wait"]}), flush=True)
packetvanell.PV().ServerRemove(server)
fake.close()
"""

# What the collecting call gives, the VLAN requests it sends ("P": the port), the tags listed after
# it, and the tags listed in its wait, the tag whose add it collects among them.
COLLECTED = {
    "the add taken": ("returned 42", ["VLAN.GetCount L[P]", "VLAN.GetIdByIndex L[P,I32[1]]"], 2, 2),
    "the add refused": ("ConfigError: Too many VLAN tags. Maximum allowed number of VLAN tags is 1.", [], 1, 2),
    "an earlier tag": ("returned None", ["VLAN.GetCount L[P]", "VLAN.SetIdByIndex L[P,I32[1],I32[7]]"], 3, 3),
}


def collected(case, lists, cut=None):
    """What IN_COLLECTING_WAIT prints for the case, less whether the handler ran (it must have)."""
    finished = run_isolated(IN_COLLECTING_WAIT % {"case": case, "lists": lists, "cut": cut})
    assert finished.returncode == 0, finished.stdout + finished.stderr
    outcome = ast.literal_eval(finished.stdout)
    assert outcome.pop("ran") is True  # in the collecting call's wait
    return outcome


@pytest.mark.parametrize("case", list(COLLECTED))
def test_a_tag_add_s_kept_reply_is_collected_once_whatever_a_handler_lists_in_its_wait(case):
    # The handler's list call in the wait of the call that collects the reply finds that tag still
    # listed, its add in doubt, and takes nothing: the call gives what it gives without it.
    alone = collected(case, lists=False)
    listing = collected(case, lists=True)
    call, requests, listed, listed_in_wait = COLLECTED[case]
    assert alone.pop("listed in the wait") is None
    assert listing.pop("listed in the wait") == listed_in_wait
    assert listing == alone == {"call": call, "requests": requests, "listed": listed}


@pytest.mark.parametrize("cut", ["before the reply came", "after the reply came"])
@pytest.mark.parametrize("case", list(COLLECTED))
def test_a_tag_add_s_collection_cut_short_leaves_the_reply_to_the_next_call(case, cut):
    # The handler lists the tags, then raises KeyboardInterrupt: the reply stays kept, and the same
    # call made again collects it and gives what an uncut one gives.
    outcome = collected(case, lists=True, cut=cut)
    call, requests, listed, listed_in_wait = COLLECTED[case]
    assert outcome == {"call": call, "requests": requests, "listed": listed, "listed in the wait": listed_in_wait}


def test_vlan_argument_errors(port, ethernet, server, requests):
    tag = port.Layer25VlanAdd()
    requests.new()
    raises(TypeError, argument_text("VLANTag_DropEligibleSet", 2, "bool"), _packetvane.VLANTag_DropEligibleSet, tag, 1)
    raises(OverflowError, argument_text("VLANTag_IDSet", 2, "int32_t"), _packetvane.VLANTag_IDSet, tag, 2147483648)
    raises(TypeError, argument_text("VLANTag_IDGet", 1, "API::VLANTag const *"), _packetvane.VLANTag_IDGet, ethernet)
    raises(TypeError, argument_text("VLANTag_IDSet", 1, "API::VLANTag *"), _packetvane.VLANTag_IDSet, ethernet, 1)
    raises(TypeError, argument_text("EthernetConfiguration_MacGet", 1, "API::EthernetConfiguration const *"),
           _packetvane.EthernetConfiguration_MacGet, tag)
    raises(TypeError, argument_text("PacketvanePort_Layer25VlanRemove", 2, "API::VLANTag &"),
           _packetvane.PacketvanePort_Layer25VlanRemove, port, ethernet)
    assert requests.new() == []
    assert "ID: " in _packetvane.AbstractObject_DescriptionGet(tag)


@pytest.fixture
def single_tag_port():
    """An Ethernet port of a fake server that keeps a single tag per port (no "VLAN.GetCount"),
    with the log of its requests from then on and its identifier."""
    fake = start_fake()
    try:
        fake.unadvertise("VLAN.GetCount")
        server = packetvanell.PV().ServerAdd(fake.address, fake.port)
        try:
            port = server.PortCreate("nontrunk-1")
            port.Layer2EthIISet()
            requests = RequestLog(fake)
            yield fake, port, requests, identifier_of(port, requests)
        finally:
            packetvanell.PV().ServerRemove(server)
    finally:
        fake.close()


def test_a_single_tag_server_keeps_the_tpid_locally(single_tag_port):
    _, port, requests, identifier = single_tag_port
    tag = port.Layer25VlanAdd()
    assert tag.ProtocolIDGet() == 33024
    tag.ProtocolIDSet(34984)
    assert tag.ProtocolIDGet() == 34984
    tag.IDSet(5)
    assert requests.new() == ["VLAN.AddVLANTag L[%s]" % identifier, "VLAN.SetId L[%s,I32[5]]" % identifier]
    tag.ProtocolIDSet(-1)
    assert "TPID: 0xffffffff" in tag.DescriptionGet()


def test_a_tag_add_cut_short_on_a_single_tag_server_lists_the_port_s_tag(single_tag_port):
    fake, port, requests, identifier = single_tag_port
    cut_short(fake, "VLAN.AddVLANTag", port.Layer25VlanAdd)
    (tag,) = port.Layer25VlanGet()
    tag.IDSet(5)
    assert tag.ProtocolIDGet() == 33024
    assert requests.new() == ["VLAN.AddVLANTag L[%s]" % identifier, "VLAN.SetId L[%s,I32[5]]" % identifier]


def test_a_tag_add_refused_late_on_a_single_tag_server_leaves_the_port_s_tag_alone(single_tag_port):
    fake, port, requests, identifier = single_tag_port
    kept = port.Layer25VlanAdd()
    refused = refused_late_add(fake, port)
    assert config_error(refused.IDSet, 5) == "Too many VLAN tags. Maximum allowed number of VLAN tags is 1."
    assert [tag.this for tag in port.Layer25VlanGet()] == [kept.this]
    assert requests.new() == ["VLAN.AddVLANTag L[%s]" % identifier] * 2


def test_documentation_texts():
    undocumented = {"Layer2Configuration_swigregister", "EthernetConfiguration_swigregister",
                    "Layer25Configuration_swigregister", "VLANTag_swigregister", "ConvertEthernetEncodingToString",
                    "ParseEthernetEncoding", "EthernetConfiguration_MacSet", "EthernetConfiguration_MacGet",
                    "EthernetConfiguration_IsValidMacAddress", "VLANTag_ProtocolIDSet"}
    documented = {"EthernetConfiguration_TypeGet", "EthernetConfiguration_TypeSet", "VLANTag_ProtocolIDGet",
                  "VLANTag_IDSet", "VLANTag_IDGet", "VLANTag_PrioritySet", "VLANTag_PriorityGet",
                  "VLANTag_DropEligibleSet", "VLANTag_DropEligibleGet", "PacketvanePort_Layer2EthIISet",
                  "PacketvanePort_Layer2EthIIGet", "PacketvanePort_Layer25VlanAdd", "PacketvanePort_Layer25VlanGet"}
    for name in undocumented:
        assert getattr(_packetvane, name).__doc__ is None, name
    for name in documented:
        assert getattr(_packetvane, name).__doc__, name
    assert "private" in _packetvane.PacketvanePort_Layer25VlanRemove.__doc__
    for name in ("new_EthernetConfiguration", "delete_EthernetConfiguration", "new_VLANTag", "delete_VLANTag",
                 "Layer25VlanList_append", "Layer25VlanList_size"):
        assert not hasattr(_packetvane, name), name
