"""What the HTTP suites share: an object's identifier as its requests carry it, and the check of
one cached setting against the fake traffic server's request log."""

import pytest

import _packetvane
import packetvanell


def identifier(probe, requests):
    """The object's identifier as its requests carry it ("I64[<n>]"), read from one probe request."""
    requests.new()
    probe()
    (sent,) = requests.new()
    return sent[sent.index("L[") + 2:-1]


SET_VALUES = {"put": _packetvane.HTTPRequestMethod_Put}


def check_setting(make, service, row, fake, requests):
    """Checks one row on a new object: what the getter sends, what the setter sends, what the
    getter answers afterwards, and that a refused setter keeps what the getter answers."""
    setter, getter, set_request, get_request, value, wire, kind, first = row
    obj, ident = make()
    get = getattr(obj, getter)
    asked = [] if get_request is None else ["HTTP.%s.%s L[%s]" % (service, get_request, ident)]
    requests.new()
    assert get() == first, getter
    assert get() == first, getter
    expected = {"asks": asked * 2, "cache": [], "once": asked, "until set": asked * 2}[kind]
    assert requests.new() == expected, getter

    getattr(obj, setter)(value)
    assert requests.new() == ["HTTP.%s.%s L[%s,%s]" % (service, set_request, ident, wire)], setter
    stored = SET_VALUES.get(value, value)
    if kind == "asks":
        get()
        assert requests.new() == asked, getter
        return
    assert get() == stored, getter
    assert requests.new() == [], getter

    command = "HTTP.%s.%s" % (service, set_request)
    fake.fail(command, ["DomainError", "ConfigError"], "refused")
    try:
        with pytest.raises(packetvanell.ConfigError):
            getattr(obj, setter)(first)
    finally:
        fake.reset(command)
    assert get() == stored, getter
    requests.new()
