"""Calls cut short after their request went out: the server took the request, and the library
holds what the server holds. A creation cut short in the wait for its reply ends at once with the
exception that cut it; once the late reply brings the new identifier, the library destroys that
object on the server (its own destroy request, not waited for), and nothing for a refused one."""

import _thread
import os
import signal
import time

import pytest

from conftest import cut_short

NEW_ID = 90001


def interrupt_main():
    _thread.interrupt_main()


def real_sigint():
    os.kill(os.getpid(), signal.SIGINT)


def value_error():
    raise ValueError("from the handler")


def released(fake, held, undo, seen, count=1):
    """Lets the held replies go and waits until the fake has logged `count` requests of `undo`
    after entry `seen`; returns the arguments of every `undo` it logged."""
    fake.release(held)
    fake.reset(held)
    for _ in range(200):
        undone = [entry.arguments for entry in fake.log(seen) if entry.command == undo]
        if len(undone) >= count:
            break
        time.sleep(0.02)
    return [entry.arguments for entry in fake.log(seen) if entry.command == undo]


# The creation, what is built first, the call, the held creation, its undo, how it is cut short.
CREATES = [
    ("a stream", lambda server, port: port.TxStreamAdd, "Stream.Create", "Stream.Destroy", interrupt_main, KeyboardInterrupt),
    ("a port", lambda server, port: (lambda: server.PortCreate("trunk-1-2")), "Port.Create", "Port.Destroy",
     real_sigint, KeyboardInterrupt),
    ("a receive analyser", lambda server, port: port.RxTriggerBasicAdd, "Trigger.CreateBasic", "Trigger.Destroy",
     interrupt_main, KeyboardInterrupt),
    ("an IGMP engine", lambda server, port: (port.Layer2EthIISet(), port.Layer3IPv4Set().ProtocolIgmpGet)[1], "IGMP.Create",
     "IGMP.Destroy", value_error, ValueError),
    ("an HTTP client", lambda server, port: port.ProtocolHttpClientAdd, "HTTP.Client.Create", "HTTP.Client.Destroy",
     interrupt_main, KeyboardInterrupt),
]


@pytest.mark.parametrize("name,prepare,held,undo,interrupt,expected", CREATES, ids=[row[0] for row in CREATES])
def test_a_creation_cut_short_is_destroyed_once_its_late_reply_brings_the_new_identifier(
        fake, server, port, name, prepare, held, undo, interrupt, expected):
    call = prepare(server, port)
    fake.queue(held, "I64[%d]" % NEW_ID)
    seen = cut_short(fake, held, call, interrupt, expected, release=False)
    assert undo not in fake.logged_commands(seen)  # nothing before the reply
    assert released(fake, held, undo, seen) == ["L[I64[%d]]" % NEW_ID]
    port.MDLGet()  # one more round trip: no second destroy comes after
    assert [entry.arguments for entry in fake.log(seen) if entry.command == undo] == ["L[I64[%d]]" % NEW_ID]
    again = call()
    assert again is not None
    if held == "Port.Create":
        server.PortDestroy(again)


def test_a_creation_refused_by_the_server_after_it_was_cut_short_destroys_nothing(fake, port):
    fake.fail("Stream.Create", ["ConfigError"], "no room for a stream")
    try:
        seen = cut_short(fake, "Stream.Create", port.TxStreamAdd, interrupt_main, release=False)
        fake.release("Stream.Create")
        # The first round trip's reply comes after the late one, which the library has then
        # taken; a destroy it queued for it would be logged before the second.
        port.MDLGet()
        port.MDLGet()
        assert fake.logged_commands(seen)[-2:] == ["Port.GetMDL"] * 2
        assert "Stream.Destroy" not in fake.logged_commands(seen)
    finally:
        fake.reset()


def test_a_configuration_made_late_whose_removal_sends_nothing_stays_on_the_server_until_its_port_goes(fake, port):
    """A port's IPv4 configuration is removed with no request of its own: cut short in its
    creation, nothing undoes it either once the late reply came."""
    port.Layer2EthIISet()
    seen = cut_short(fake, "IPv4.AddIPv4Protocol", port.Layer3IPv4Set, interrupt_main)
    # A round trip whose reply comes after the late one, then one after whatever the library
    # queued when it took the late reply.
    port.MDLGet()
    port.MDLGet()
    assert fake.logged_commands(seen) == ["IPv4.AddIPv4Protocol", "Port.GetMDL", "Port.GetMDL"]
    assert port.Layer3IPv4Set() is not None  # made again as if the first had not been
