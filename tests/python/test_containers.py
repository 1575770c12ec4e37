"""The list, map and pair classes: how they index, slice and fail, and that library operations
accept only the container classes. Which operations each class offers is listed in
python/manifest.txt."""

import collections
import re
import signal

import pytest

import _packetvane
import packetvanell
import pvtesthooks as hooks
from conftest import generated_wrapper_source, start_fake


def test_construction():
    assert list(packetvanell.StringList()) == []
    assert list(packetvanell.StringList(["a", "b"])) == ["a", "b"]
    assert list(packetvanell.StringList(("a",))) == ["a"]
    assert list(packetvanell.StringList(packetvanell.StringList(["c"]))) == ["c"]
    assert list(packetvanell.StringList(2)) == ["", ""]
    assert list(packetvanell.IntegerList(3, 7)) == [7, 7, 7]
    assert list(packetvanell.AbstractObjectList(2)) == [None, None]
    with pytest.raises(TypeError) as raised:
        packetvanell.IntegerList([1, 2, "3"])
    assert str(raised.value) == ("in method 'new_IntegerList', argument 1 of type 'std::vector< int > const &': "
                                 "in sequence element 2 of type 'int'")
    with pytest.raises(ValueError) as raised:
        packetvanell.StringList(None)
    assert str(raised.value) == ("invalid null reference in method 'new_StringList', argument 1 of type "
                                 "'std::vector< std::string > const &'")


def test_indexes():
    values = packetvanell.IntegerList([1, 2, 3])
    assert len(values) == 3 and bool(values) and not packetvanell.IntegerList()
    assert values[-1] == 3 and values[0] == 1
    for index in (3, -4):
        with pytest.raises(IndexError) as raised:
            values[index]
        assert str(raised.value) == "index out of range"
    values[-1] = 30
    del values[0]
    assert list(values) == [2, 30]
    with pytest.raises(IndexError):
        del values[2]


def test_slices():
    values = packetvanell.IntegerList([0, 1, 2, 3, 4])
    part = values[1:4]
    assert type(part) is packetvanell.IntegerList and list(part) == [1, 2, 3]
    assert list(values[::2]) == [0, 2, 4] and list(values[::-2]) == [4, 2, 0]
    assert list(values[10:]) == [] and list(values[5:]) == [] and list(values[-100:2]) == [0, 1]
    with pytest.raises(ValueError):
        values["a":]
    with pytest.raises(ValueError) as raised:
        values[::0]
    assert str(raised.value) == "slice step cannot be zero"
    values[0:2] = [7, 8, 9]  # three elements for two: the vector grows
    assert list(values) == [7, 8, 9, 2, 3, 4]
    with pytest.raises(ValueError) as raised:
        values[::2] = [1]
    assert str(raised.value) == "attempt to assign sequence of size 1 to extended slice of size 3"
    del values[::2]
    assert list(values) == [8, 2, 4]
    assert list(values.__getslice__(-2, 10)) == [2, 4] and list(values.__getslice__(2, 1)) == []
    values.__setslice__(0, 1, [5, 6])  # [5, 6, 2, 4]
    values.__setslice__(2, 3)  # [5, 6, 4]
    values.__delslice__(-1, 10)
    assert list(values) == [5, 6]
    values[10:] = [7]
    assert list(values) == [5, 6, 7]
    with pytest.raises(TypeError) as raised:
        _packetvane.IntegerList___setitem__(values, slice(0, 1), [1, "x"])
    assert "in sequence element 1 of type 'int'" in str(raised.value)


class Bound:
    """A slice bound whose __index__ runs `act(target)` the first time, then gives `value`."""

    def __init__(self, value, act):
        self.value, self.act, self.target = value, act, None

    def __index__(self):
        act, self.act = self.act, None
        if act is not None:
            act(self.target)
        return self.value


def grow(values):
    values[len(values):] = [9] * 6


def shrink(values):
    del values[1:]


# A slice's bounds are read as the interpreter's list reads them: each bound's __index__ runs first,
# and the bounds are fitted to the length the list has after it. Each row is done on an IntegerList
# and on a Python list, with the same bounds; both must end alike.
SLICES_OF_A_CHANGING_LIST = [
    ("get from -2 after growing", lambda v, b: list(v[b(-2, grow):])),
    ("get to -1 after growing", lambda v, b: list(v[1:b(-1, grow)])),
    ("get from -2 after shrinking", lambda v, b: list(v[b(-2, shrink):])),
    ("get backwards from 3 after shrinking", lambda v, b: list(v[b(3, shrink)::-1])),
    ("get with a step read after growing", lambda v, b: list(v[::b(-3, grow)])),
    ("delete from -2 after shrinking", lambda v, b: v.__delitem__(slice(b(-2, shrink), None))),
    ("delete from -2 after growing", lambda v, b: v.__delitem__(slice(b(-2, grow), None))),
    ("delete every second after growing", lambda v, b: v.__delitem__(slice(None, None, b(2, grow)))),
    ("assign from -2 after shrinking", lambda v, b: v.__setitem__(slice(b(-2, shrink), None), [7, 7])),
    ("assign to 3 after growing", lambda v, b: v.__setitem__(slice(1, b(3, grow)), [7])),
    ("assign every second after shrinking", lambda v, b: v.__setitem__(slice(None, None, b(2, shrink)), [7])),
]


@pytest.mark.parametrize("call", [row[1] for row in SLICES_OF_A_CHANGING_LIST],
                         ids=[row[0] for row in SLICES_OF_A_CHANGING_LIST])
def test_a_slices_bounds_are_read_before_the_list_as_the_interpreters_list_reads_them(call):
    def run(values):
        def bound(value, act):
            made = Bound(value, act)
            made.target = values
            return made
        try:
            result = call(values, bound)
        except Exception as error:
            result = type(error).__name__
        return result, list(values)

    assert run(packetvanell.IntegerList([0, 1, 2, 3])) == run([0, 1, 2, 3])


# Run in a child interpreter: the deletion erased past the end of the vector.
HUGE_STEPS_SCRIPT = """
    import packetvanell
    values = packetvanell.IntegerList([1, 2, 3])
    print(list(values[::2**62]), list(values[::-2**100]), list(values[1::2**63 - 1]))
    values[::2**70] = [9]
    values[::-2**62] = [8]
    print(list(values))
    del values[::2**62]
    del values[::-2**62]
    print(list(values))
"""


def test_a_step_beyond_the_length_selects_one_element(isolated):
    finished = isolated(HUGE_STEPS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    assert finished.stdout.splitlines() == ["[1] [3] [2]", "[9, 2, 8]", "[2]"]


def test_further_operations():
    strings = packetvanell.StringList()
    strings.append("a")
    assert strings.size() == 1
    strings.clear()
    assert strings.size() == 0
    with pytest.raises(ValueError) as raised:
        strings.append(None)
    assert str(raised.value) == ("invalid null reference in method 'StringList_append', argument 2 of type "
                                 "'std::vector< std::string >::value_type const &'")
    with pytest.raises(TypeError) as raised:
        strings.append(1)
    assert str(raised.value) == ("in method 'StringList_append', argument 2 of type "
                                 "'std::vector< std::string >::value_type const &'")


# The operations a vector class offers beyond those every vector class has, by class; the vector
# classes not named here offer none.
FURTHER_OPERATIONS = {
    ("empty", "size"): ["TCPResultDataList", "TriggerBasicResultDataList", "UserList", "UserMobileList",
                        "StreamList", "TriggerBasicList", "TriggerBasicMobileList", "TelnetClientList", "TCPTunnelList"],
    ("append", "size"): ["AbstractObjectList", "TrystwellList", "AbstractRefreshableResultList"],
    ("append",): ["ScheduleGroupList", "PacketvaneServerList"],
    ("append", "empty", "size", "clear", "erase", "push_back"): ["WirelessEndpointList", "PacketvanePortList"],
    ("append", "size", "clear"): ["StringList"],
    ("size",): ["StreamMobileList"],
    ("empty",): ["TriggerSizeDistributionList"],
    ("pop", "append", "empty", "size", "swap", "begin", "end", "rbegin", "rend", "clear", "get_allocator",
     "pop_back", "erase", "push_back", "front", "back", "assign", "resize", "insert", "reserve", "capacity"):
        ["PAPProtocolList", "LatencyBasicMobileList"],
}
EVERY_VECTOR = {"iterator", "__nonzero__", "__bool__", "__len__", "__getslice__", "__setslice__", "__delslice__",
                "__delitem__", "__getitem__", "__setitem__", "swigregister"}


def vector_classes():
    """The vector classes of the module with the operations each offers beyond every vector's."""
    names = set(vars(_packetvane))
    classes = {name[len("new_"):] for name in names if name.startswith("new_")
               and name[len("new_"):] + "___getslice__" in names}
    return {cls: {name[len(cls) + 1:] for name in names if name.startswith(cls + "_")} - EVERY_VECTOR
            for cls in classes}


def test_each_vector_class_offers_its_further_operations():
    built = vector_classes()
    expected = {cls: set(operations) for operations, classes in FURTHER_OPERATIONS.items() for cls in classes}
    assert {cls: operations for cls, operations in built.items() if operations} == expected
    assert all(EVERY_VECTOR <= {name[len(cls) + 1:] for name in vars(_packetvane) if name.startswith(cls + "_")}
               for cls in built)


def test_element_conversions_name_the_operation_and_the_element_type():
    buffer = packetvanell.Buffer([0, 0])
    buffer[0] = 255
    buffer[1] = 0
    assert list(buffer) == [255, 0]
    for outside in (256, -1):
        with pytest.raises(OverflowError) as raised:
            buffer[0] = outside
        assert str(raised.value) == ("in method 'Buffer___setitem__', argument 3 of type "
                                     "'std::vector< unsigned char >::value_type'")
    with pytest.raises(NotImplementedError):
        buffer[0] = "x"
    with pytest.raises(NotImplementedError):
        packetvanell.IntegerList([0])[0] = 2**31
    int64s = packetvanell.Int64List([2**63 - 1, -2**63])
    assert list(int64s) == [2**63 - 1, -2**63]


def test_a_plain_python_list_is_refused_where_a_list_class_is_declared():
    assert hooks.StringsCount(packetvanell.StringList(["a", "b"])) == 2
    for plain in (["a", "b"], ("a",), {"a": 1}, None):
        with pytest.raises((TypeError, ValueError)) as raised:
            hooks.StringsCount(plain)
        declared = "std::vector< std::string,std::allocator< std::string > > const &"
        assert str(raised.value).endswith("in method 'StringsCount', argument 1 of type '%s'" % declared)
    assert type(_packetvane.new_IntegerList([1])).__name__ == "SwigPyObject"


def test_a_returned_vector_is_an_owning_object_of_its_list_class():
    strings = hooks.StringsMake(2)
    assert type(strings) is packetvanell.StringList and strings.thisown
    assert list(strings) == ["x", "x"]


def test_containers_hold_copies():
    source = packetvanell.StringList(["a"])
    copy = packetvanell.StringList(source)
    copy.append("b")
    assert list(source) == ["a"]
    assert hooks.StringsJoin(copy) == "a;b;"


def test_object_vectors_hold_addresses_only(tree):
    root, first, _ = tree
    objects = packetvanell.AbstractObjectList([first.AsObject(), None])
    objects.append(root.AsObject())
    assert objects.size() == 3 and objects[1] is None
    element = objects[0]
    assert element.this == objects[0].this and element is not objects[0]
    del objects
    assert "Name: first" in element.DescriptionGet()


def test_an_element_whose_address_an_object_of_another_class_took_is_refused(fake, isolated):
    # The port of the list is destroyed and an analyser takes its address (the hook writes into
    # the element what the library's reuse of the port's memory leaves there): the analyser does
    # not pass for the port, and the start is refused before anything is sent. A port at that
    # address passes for it.
    finished = isolated("""
        import packetvanell, pvtesthooks
        root = packetvanell.PV()
        server = root.ServerAdd("%s", %d)
        port, other = server.PortCreate("trunk-1-1"), server.PortCreate("trunk-1-2")
        ports = packetvanell.PacketvanePortList([port])
        server.PortDestroy(port)
        analyser = other.RxLatencyBasicAdd()
        print(type(analyser).__name__,
              pvtesthooks.PortElementOccupy(ports, 0, analyser) == pvtesthooks.AddressGet(analyser))
        server.TimestampGet()  # marks where the start would be sent
        try:
            root.PortsStart(ports)
            print("started")
        except ReferenceError as error:
            print(error)
        server.TimestampGet()
        pvtesthooks.PortElementOccupy(ports, 0, other)
        root.PortsStart(ports)
        print("started")
        root.ServerRemove(server)
    """ % (fake.address, fake.port))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == [
        "LatencyBasic True", "in method 'Packetvane_PortsStart', argument 2 of type "
        "'std::vector< API::PacketvanePort *,std::allocator< API::PacketvanePort * > > const &': the object of "
        "element 0 has been destroyed", "started"]
    log = fake.logged_commands()
    marks = [index for index, command in enumerate(log) if command == "Server.GetCurrentTimestamp"][-2:]
    assert log[marks[0]:marks[1] + 1] == ["Server.GetCurrentTimestamp"] * 2, "the refused start sent nothing"
    assert log[marks[1] + 1:].count("Server.StartPorts") == 1, "the port at the address was started"


def test_an_element_of_a_result_list_stands_for_any_result_at_its_address(fake, isolated):
    # A list of results holds addresses of the base class: its element, refused once its port's
    # snapshot is destroyed, passes for a capture's snapshot that the library builds there (the
    # hook writes into the element what that reuse leaves there), and the batched refresh
    # refreshes it (the limit the README states).
    finished = isolated("""
        import packetvanell, pvtesthooks
        root = packetvanell.PV()
        server = root.ServerAdd("%s", %d)
        port, other = server.PortCreate("trunk-1-1"), server.PortCreate("trunk-1-2")
        results = packetvanell.AbstractRefreshableResultList([port.ResultGet()])
        server.PortDestroy(port)
        try:
            root.ResultsRefresh(results)
            print("refreshed")
        except ReferenceError as error:
            print(error)
        snapshot = other.RxCaptureBasicAdd().ResultGet()
        print(type(snapshot).__name__,
              pvtesthooks.ResultElementOccupy(results, 0, snapshot) == pvtesthooks.AddressGet(snapshot))
        server.TimestampGet()  # marks where the refresh is sent
        root.ResultsRefresh(results)
        server.TimestampGet()
        root.ServerRemove(server)
    """ % (fake.address, fake.port))
    assert finished.returncode == 0, finished.stdout + finished.stderr
    assert finished.stdout.splitlines() == [
        "in method 'Packetvane_ResultsRefresh', argument 2 of type 'std::vector< API::AbstractRefreshableResult "
        "*,std::allocator< API::AbstractRefreshableResult * > > const &': the object of element 0 has been "
        "destroyed", "CaptureResultSnapshot True"]
    log = fake.logged_commands()
    marks = [index for index, command in enumerate(log) if command == "Server.GetCurrentTimestamp"][-2:]
    refreshed = log[marks[0] + 1:marks[1]]
    assert refreshed and all(command.startswith("Capture.") for command in refreshed), refreshed


VALUE_VECTORS = {"StringList", "IntegerList", "Int64List", "Buffer"}


def test_every_object_vector_takes_none_as_an_empty_element():
    # In its own constructor and slice assignment; only where it reaches a library operation is
    # an empty element refused.
    classes = sorted(set(vector_classes()) - VALUE_VECTORS)
    assert len(classes) == 59 and "NetworkInfoMonitorResultList" in classes
    for cls in classes:
        made = getattr(packetvanell, cls)([None, None])
        assert len(made) == 2, cls
        made[0:1] = [None, None, None]
        made[1:3:1] = (None,)
        assert len(made) == 3 and made[2] is None, cls


def test_result_vectors_take_results_only(tree):
    results = packetvanell.AbstractRefreshableResultList([tree[0].ResultAdd()])
    assert results.size() == 1 and isinstance(results[0], packetvanell.AbstractRefreshableResult)
    with pytest.raises(TypeError):
        results.append(tree[0].AsObject())


def test_iterators():
    strings = packetvanell.StringList(["a", "b", "c"])
    assert list(strings) == ["a", "b", "c"]
    iterator = strings.iterator()
    assert iterator.value() == "a"
    assert next(iterator) == "a" and next(iterator) == "b"
    assert iterator.previous() == "b"
    copy = iterator.copy()
    assert copy.distance(iterator) == 0 and copy.equal(iterator) and copy == iterator
    copy.incr()
    assert copy.value() == "c" and copy - iterator == 1 and copy != iterator
    assert (iterator + 1).value() == "c" and (copy - 2).value() == "a"
    assert next(copy) == "c"
    with pytest.raises(StopIteration):
        next(copy)
    other = packetvanell.IntegerList([1]).iterator()
    with pytest.raises(ValueError) as raised:
        iterator.distance(other)
    assert str(raised.value) == "bad iterator type"
    del strings
    assert iterator.value() == "b"  # the iterator keeps the container alive


# Iterators stay within their container and keep it alive, whichever function made them: a count
# moves one no further than either end (StopIteration), reading at the end raises StopIteration,
# a position handed to insert or erase must be one of the container's own (IndexError), a vector's
# iterators keep their index when the vector changes and the map's their key, and the distance of
# two map positions is walked within the map. Run in a child interpreter: an iterator that walks out of its container
# reads there, or walks for ever. Each line gives the outcomes of the cases, the repr of a result or
# the class of the error.
ITERATORS_SCRIPT = """
    import packetvanell

    def outcomes(*calls):
        results = []
        for call in calls:
            try:
                results.append(repr(call()))
            except Exception as error:
                results.append(type(error).__name__)
        print(" ".join(results), flush=True)

    for cls in (packetvanell.PAPProtocolList, packetvanell.LatencyBasicMobileList):
        vector, other = cls([None, None]), cls([None])
        outcomes(lambda: cls().begin().value(), lambda: vector.end().value(), lambda: vector.rend().value(),
                 lambda: cls([None]).rbegin().value(), lambda: (vector.begin() + 1).value(),
                 lambda: (vector.begin() + 2**62).value(), lambda: vector.begin().incr(2**63),
                 lambda: vector.end().decr(2**63), lambda: vector.begin().advance(-2**63),
                 lambda: vector.rbegin() - 1, lambda: vector.end() - vector.begin())
        outcomes(lambda: vector.erase(vector.end()), lambda: vector.erase(other.begin()),
                 lambda: vector.erase(vector.end(), vector.begin()), lambda: vector.insert(other.begin(), None),
                 lambda: vector.insert(other.end(), 2, None), lambda: len(vector),
                 lambda: vector.insert(vector.end(), None).value(), lambda: vector.erase(vector.begin() + 2).value(),
                 lambda: len(vector))
        # The vector moves to larger storage (giving its old storage back to the system), then
        # is cleared: its iterators keep their index.
        big, each = cls(100000), vector.iterator()
        at, back = big.begin() + 1, big.rbegin()
        next(each)
        big.resize(1000000)
        vector.resize(1000000)
        outcomes(lambda: at.value(), lambda: back.value(), lambda: big.end() - at, lambda: next(each),
                 lambda: big.erase(at).value())
        big.clear()
        outcomes(lambda: at.value(), lambda: at.decr().value(), lambda: big.erase(at),
                 lambda: big.insert(at, None).value(), lambda: len(big))
    mapping = packetvanell.Int64StringMap({1: "one", 2: "two"})
    first, last = mapping.iterator(), mapping.find(2)
    outcomes(lambda: packetvanell.Int64StringMap().find(1).value(), lambda: mapping.find(3).value(),
             lambda: mapping.upper_bound(2).value(), lambda: mapping.lower_bound(2).value(),
             lambda: packetvanell.Int64StringMap({5: "five"}).find(5).value(), lambda: first - last,
             lambda: last - first, lambda: mapping.upper_bound(2) - first,
             lambda: first.distance(packetvanell.Int64StringMap({1: "one"}).iterator()),
             lambda: first.copy().incr(2**63))
    # Entries are removed under the map's iterators, and other maps take their memory: an
    # iterator goes on from the next key, or stands at the end.
    mapping = packetvanell.Int64StringMap({key: "x" * 100 for key in range(1000)})
    found, keys, values = mapping.find(500), mapping.key_iterator(), mapping.value_iterator()
    next(keys)
    del mapping[500], mapping[1], mapping[0]
    others = [packetvanell.Int64StringMap({key: "y" * 100 for key in range(10)}) for _ in range(100)]
    outcomes(lambda: found.value()[0], lambda: next(keys), lambda: next(values)[:1], lambda: found - keys)
    for key in mapping.keys():
        del mapping[key]
    outcomes(lambda: found.value(), lambda: next(keys), lambda: len(mapping))
    # The container is released by its delete_ function while its iterators hold its handle, and
    # other containers take its memory.
    import _packetvane
    strings, protocols = packetvanell.StringList(["a" * 100] * 10), packetvanell.PAPProtocolList([None])
    mapping = packetvanell.Int64StringMap({1: "one"})
    each, first, found = strings.iterator(), protocols.begin(), mapping.find(1)
    _packetvane.delete_StringList(strings)
    _packetvane.delete_PAPProtocolList(protocols)
    _packetvane.delete_Int64StringMap(mapping)
    others = [packetvanell.StringList(["b" * 100] * 10) for _ in range(100)]
    outcomes(lambda: each.value(), lambda: next(each), lambda: each.incr(), lambda: each.distance(each.copy()),
             lambda: first.value(), lambda: first.decr(),
             lambda: found.value(), lambda: found.equal(found.copy()))
"""


def test_iterators_stay_within_their_container(isolated):
    finished = isolated(ITERATORS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    # An iterator plus or minus a count that leaves the container is refused as the operators of
    # the iterators refuse any operand (TypeError "unsupported operand type(s)").
    vector = ("StopIteration StopIteration StopIteration None None TypeError StopIteration StopIteration "
              "StopIteration TypeError 2")
    edits = "IndexError IndexError IndexError IndexError IndexError 2 None StopIteration 2"
    removed = ["501 2 'x' 497", "StopIteration StopIteration 0"]
    moved = "None None 999999 None None"
    cleared = "StopIteration StopIteration IndexError None 1"
    assert finished.stdout.splitlines() == [vector, edits, moved, cleared, vector, edits, moved, cleared, (
        "StopIteration StopIteration StopIteration (2, 'two') (5, 'five') -1 1 2 ValueError StopIteration")] + removed + [
        " ".join(["ReferenceError"] * 8)]


# A reverse iterator keeps the index from the front of the element it stands at, as reversed()
# does: after the list changed it goes on from that index, and once the index is beyond the end it
# stops for good. Each case: the steps taken before the change, the change (to the list class and
# to a Python list alike).
REVERSE_CHANGES = [
    ("appended", 1, lambda v: v.push_back(None), lambda model: model.append("new")),
    ("inserted at the front", 1, lambda v: v.insert(v.begin(), None), lambda model: model.insert(0, "new")),
    ("removed at the front", 1, lambda v: v.erase(v.begin()), lambda model: model.pop(0)),
    ("shrunk below it", 1, lambda v: v.resize(1), lambda model: model.__delitem__(slice(1, None))),
    ("cleared", 0, lambda v: v.clear(), lambda model: model.clear()),
]


@pytest.mark.parametrize("steps, change, model_change", [case[1:] for case in REVERSE_CHANGES],
                         ids=[case[0] for case in REVERSE_CHANGES])
def test_a_reverse_iterator_keeps_its_place_as_reversed_does(steps, change, model_change):
    vector, model = packetvanell.PAPProtocolList([None] * 3), ["x0", "x1", "x2"]
    iterator, expected = vector.rbegin(), reversed(model)

    def rest():
        """The elements of the model the iterator stands at to the end of its walk, told by its
        distance from the back."""
        walked = []
        while True:
            try:
                iterator.value()
            except StopIteration:
                return walked
            walked.append(model[len(vector) - 1 - (iterator - vector.rbegin())])
            iterator.next()

    for _ in range(steps):
        iterator.next()
        next(expected)
    change(vector)
    model_change(model)
    assert rest() == list(expected)
    # A walk that has stopped stays stopped when the list grows again.
    vector.resize(6)
    model.extend(["y"] * (6 - len(model)))
    assert rest() == list(expected) == []


def test_map():
    mapping = packetvanell.Int64StringMap({5: "five", -1: "minus one", 2**63 - 1: "max"})
    assert mapping.keys() == [-1, 5, 2**63 - 1]
    assert mapping.values() == ["minus one", "five", "max"]
    assert mapping.items() == [(-1, "minus one"), (5, "five"), (2**63 - 1, "max")]
    assert mapping.asdict() == {-1: "minus one", 5: "five", 2**63 - 1: "max"}
    assert mapping[5] == "five" and 5 in mapping and mapping.has_key(-1) and 6 not in mapping
    assert list(mapping.key_iterator()) == [-1, 5, 2**63 - 1]
    assert list(mapping.value_iterator()) == ["minus one", "five", "max"]
    for operation in (lambda: mapping[6], lambda: mapping.__delitem__(6)):
        with pytest.raises(IndexError) as raised:
            operation()
        assert str(raised.value) == "key not found"
    mapping[6] = "six"
    mapping.__setitem__(-1)  # a key alone removes it
    del mapping[5]
    assert mapping.keys() == [6, 2**63 - 1] and len(mapping) == 2
    assert mapping.find(6).value() == (6, "six")
    assert mapping.lower_bound(7).value() == (2**63 - 1, "max")
    assert mapping.upper_bound(6).value() == (2**63 - 1, "max")
    other = packetvanell.Int64StringMap({1: "one"})
    mapping.swap(other)
    assert mapping.keys() == [1] and other.keys() == [6, 2**63 - 1]


def test_pair():
    pair = packetvanell.Int64Pair()
    assert (pair.first, pair.second) == (0, 0)
    pair = packetvanell.Int64Pair(-2**63, 2**63 - 1)
    assert (pair.first, pair.second) == (-2**63, 2**63 - 1)
    copy = packetvanell.Int64Pair(pair)
    copy.first = 1
    assert pair.first == -2**63 and copy.first == 1
    with pytest.raises(OverflowError) as raised:
        copy.second = 2**63
    assert str(raised.value) == "in method 'Int64Pair_second_set', argument 2 of type 'long long'"


# Every operation of a vector class that takes a count, run in a child interpreter on a vector of
# two elements with counts that cannot be met: 2**63 is beyond every class's maximum size, and
# 2**34 elements are more than the child's address space, limited to 1 GiB above what it uses,
# can take. Each outcome is printed as "<class> <operation> <count> <error> <vector unchanged>", then
# the texts of two errors of a count beyond the maximum size and of two that the memory refuses.
COUNTED_OPERATIONS = ["new", "new-with-element"]
COUNTED_FURTHER_OPERATIONS = ["reserve", "resize", "resize-with-element", "assign", "insert"]  # where offered
COUNTS_SCRIPT = """
    import os, resource
    import _packetvane, packetvanell
    ELEMENTS = {"StringList": "", "IntegerList": 7, "Int64List": 7, "Buffer": 7}  # None for the others

    def operations(cls, element):
        made = [("new", lambda vector, count: cls(count)),
                ("new-with-element", lambda vector, count: cls(count, element))]
        if hasattr(cls, "reserve"):
            made += [("reserve", lambda vector, count: vector.reserve(count)),
                     ("resize", lambda vector, count: vector.resize(count)),
                     ("resize-with-element", lambda vector, count: vector.resize(count, element)),
                     ("assign", lambda vector, count: vector.assign(count, element)),
                     ("insert", lambda vector, count: vector.insert(vector.begin(), count, element))]
        return made

    classes = sorted(%r)
    used = int(open("/proc/self/statm").read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
    resource.setrlimit(resource.RLIMIT_AS, (used + 2**30, resource.getrlimit(resource.RLIMIT_AS)[1]))
    for count in (2**63, 2**34):
        for name in classes:
            cls, element = getattr(packetvanell, name), ELEMENTS.get(name)
            for operation, call in operations(cls, element):
                vector = cls([element, element])
                capacity = vector.capacity() if hasattr(vector, "capacity") else None
                try:
                    call(vector, count)
                    outcome = "returned"
                except Exception as error:
                    outcome = type(error).__name__
                unchanged = list(vector) == [element, element] and (
                    capacity is None or vector.capacity() == capacity)
                print(name, operation, count, outcome, unchanged, flush=True)
    for call in (lambda: packetvanell.FrameList(2**63), lambda: packetvanell.PAPProtocolList().reserve(2**63),
                 lambda: packetvanell.Buffer(2**34), lambda: packetvanell.PAPProtocolList().resize(2**34)):
        try:
            call()
        except (OverflowError, MemoryError) as error:
            print(error)
"""


def test_a_count_that_cannot_be_met_raises_as_a_python_list_does_and_changes_nothing(isolated):
    classes = vector_classes()
    finished = isolated(COUNTS_SCRIPT % sorted(classes))
    assert finished.returncode == 0, finished.stderr[-2000:]
    expected = ["%s %s %d %s True" % (cls, operation, count, "OverflowError" if count == 2**63 else "MemoryError")
                for count in (2**63, 2**34) for cls in sorted(classes)
                for operation in COUNTED_OPERATIONS + (COUNTED_FURTHER_OPERATIONS if "reserve" in classes[cls] else [])]
    assert len(expected) == 2 * (63 * 2 + 2 * 5)
    assert finished.stdout.splitlines() == expected + [
        "in method 'new_FrameList', more elements than the container can hold",
        "in method 'PAPProtocolList_reserve', more elements than the container can hold",
        "in method 'new_Buffer', not enough memory for the elements",
        "in method 'PAPProtocolList_resize', not enough memory for the elements"]


# The calls that read or remove an end of an empty full list, then whether the list is still empty
# and usable. Run in a child interpreter: front and back read no element, and pop_back made the
# size wrap, so that the next append wrote anywhere.
EMPTY_ENDS_SCRIPT = """
    import packetvanell
    for cls in (packetvanell.PAPProtocolList, packetvanell.LatencyBasicMobileList):
        for name in ("front", "back", "pop_back", "pop"):
            vector = cls()
            try:
                getattr(vector, name)()
                outcome = "returned"
            except Exception as error:
                outcome = "%s: %s" % (type(error).__name__, error)
            vector.append(None)
            print(cls.__name__, name, outcome, len(vector), list(vector), flush=True)
"""


def test_the_ends_of_an_empty_list_raise_index_error_and_leave_it_usable(isolated):
    finished = isolated(EMPTY_ENDS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    texts = {"front": "index out of range", "back": "index out of range", "pop_back": "pop from empty container",
             "pop": "pop from empty container"}
    assert finished.stdout.splitlines() == [
        "%s %s IndexError: %s 1 [None]" % (cls, name, text)
        for cls in ("PAPProtocolList", "LatencyBasicMobileList") for name, text in texts.items()]


# The outcome of a call in a child script: "returned", or the exception's class and its text.
OUTCOME = """
    def outcome(call):
        try:
            call()
            return "returned"
        except Exception as error:
            return "%s: %s" % (type(error).__name__, error)
"""

# Positions given to a list's erase and insert that are not the list's own: those of another list
# (also one whose storage lies where this one's does: two empty lists), and one the list left
# behind when it was cleared. Each is refused and changes nothing; the list's own positions still
# serve. Run in a child interpreter: an erase that did not check its position freed memory the list
# never had. Each line: the class, the case, the outcome and the length after it.
FOREIGN_POSITIONS_SCRIPT = """
    import packetvanell
""" + OUTCOME + """
    for name in ("PAPProtocolList", "LatencyBasicMobileList", "PacketvanePortList", "WirelessEndpointList"):
        cls = getattr(packetvanell, name)
        full = hasattr(cls, "insert")
        start = (lambda v: v.begin()) if full else (lambda v: v.iterator())
        vector, other, empty, other_empty = cls([None] * 3), cls([None] * 4), cls(), cls()
        cleared = cls([None] * 3)
        stale = start(cleared)
        cleared.clear()
        cases = [("other", vector, lambda: vector.erase(start(other))),
                 ("other-range", vector, lambda: vector.erase(start(other), start(other) + 1)),
                 ("mixed-range", vector, lambda: vector.erase(start(vector), start(other) + 1)),
                 ("cleared", cleared, lambda: cleared.erase(stale)),
                 ("empty", empty, lambda: empty.erase(start(other_empty)))]
        if full:
            cases += [("insert-other", vector, lambda: vector.insert(other.begin(), None)),
                      ("insert-empty", empty, lambda: empty.insert(other_empty.begin(), None)),
                      ("insert-empty-end", empty, lambda: empty.insert(other_empty.end(), 2, None))]
        cases.append(("own", vector, lambda: vector.erase(start(vector) + 1)))
        for case, target, call in cases:
            print(name, case, outcome(call), len(target), flush=True)
"""


def test_a_position_that_is_not_the_lists_own_is_refused(isolated):
    finished = isolated(FOREIGN_POSITIONS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    refused = "IndexError: index out of range"
    expected = []
    for name in ("PAPProtocolList", "LatencyBasicMobileList", "PacketvanePortList", "WirelessEndpointList"):
        cases = [("other", 3), ("other-range", 3), ("mixed-range", 3), ("cleared", 0), ("empty", 0)]
        if name in ("PAPProtocolList", "LatencyBasicMobileList"):
            cases += [("insert-other", 3), ("insert-empty", 0), ("insert-empty-end", 0)]
        expected += ["%s %s %s %d" % (name, case, refused, length) for case, length in cases]
        expected.append("%s own returned 2" % name)
    assert finished.stdout.splitlines() == expected


# An iterator whose list was released by its delete_ function, given to another list's erase or
# insert: the call raises the ReferenceError the iterator raises elsewhere and changes nothing. Run
# in a child interpreter: the iterator's error escaped the wrapper and ended the process.
RELEASED_POSITIONS_SCRIPT = """
    import _packetvane, packetvanell

    for name in ("PAPProtocolList", "LatencyBasicMobileList", "PacketvanePortList"):
        cls = getattr(packetvanell, name)
        released = cls([None, None])
        first, last = released.iterator(), released.iterator()
        getattr(_packetvane, "delete_" + name)(released)
        target = cls([None])
        calls = [lambda: target.erase(first), lambda: target.erase(target.iterator(), last),
                 lambda: target.erase(first, target.iterator())]
        if hasattr(cls, "insert"):
            calls += [lambda: target.insert(first, None), lambda: target.insert(first, 2, None)]
        for call in calls:
            try:
                call()
                outcome = "returned"
            except Exception as error:
                outcome = "%s: %s" % (type(error).__name__, error)
            print(name, outcome, len(target), flush=True)
"""


def test_an_iterator_of_a_released_list_raises_reference_error_in_erase_and_insert(isolated):
    finished = isolated(RELEASED_POSITIONS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    expected = []
    for name, calls in (("PAPProtocolList", ["erase"] * 3 + ["insert"] * 2),
                        ("LatencyBasicMobileList", ["erase"] * 3 + ["insert"] * 2), ("PacketvanePortList", ["erase"] * 3)):
        expected += ["%s ReferenceError: in method '%s_%s', the iterator's container was released 1" % (name, name, call)
                     for call in calls]
    assert finished.stdout.splitlines() == expected


# What incr, decr, advance, += and -= hand back is the iterator they were called on, which keeps the
# list alive: here the only reference to the iterator, and through it to the list. Run in a child
# interpreter: a handle of the same iterator that did not own it dangled once the original was
# collected, and reading or erasing through it read freed memory.
MOVED_ITERATORS_SCRIPT = """
    import packetvanell

    it = packetvanell.StringList(["a", "b", "c"]).iterator().incr()
    print(it.value(), it.decr().value(), it.advance(2).value(), flush=True)
    it = packetvanell.StringList(["a", "b", "c"]).iterator()
    it += 2
    it -= 1
    print(it.value(), flush=True)
    vector = packetvanell.PAPProtocolList([None] * 3)
    vector.erase(vector.iterator().incr(1))
    vector.erase(vector.end().decr())
    print(len(vector), flush=True)
    it = packetvanell.IntegerList([1, 2]).iterator()
    print(it.incr() is it, it.decr(1) is it, it.advance(1) is it, flush=True)
"""


def test_a_moved_iterator_is_the_iterator_itself_and_keeps_its_list(isolated):
    finished = isolated(MOVED_ITERATORS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    assert finished.stdout.splitlines() == ["b a c", "b", "1", "True True True"]


def test_iterators_of_two_lists_have_no_distance_and_are_never_equal():
    for make in (lambda: packetvanell.Int64List([1]).iterator(), lambda: packetvanell.PAPProtocolList().begin(),
                 lambda: packetvanell.PAPProtocolList().rbegin(), lambda: packetvanell.StringList([]).iterator()):
        first, second = make(), make()
        for call in (lambda: first - second, lambda: first.distance(second)):
            with pytest.raises(ValueError) as raised:
                call()
            assert str(raised.value) == "bad iterator type"
        assert not first == second and first != second and not first.equal(second)
        assert first == first.copy()
    vector = packetvanell.PAPProtocolList([None] * 3)
    assert vector.end() - vector.begin() == 3 and vector.begin().distance(vector.end()) == 3


# An iterator of a released list raises ReferenceError when another iterator is measured against
# it, whatever kind that one is (a reverse iterator against a forward one is of another kind); it is
# equal to no iterator.
def test_an_iterator_measured_against_one_of_a_released_list_raises_reference_error():
    released = packetvanell.PAPProtocolList([None])
    gone = [released.begin(), released.rbegin()]
    _packetvane.delete_PAPProtocolList(released)
    for it in (packetvanell.PAPProtocolList([None]).begin(), packetvanell.PAPProtocolList([None]).rbegin()):
        for other in gone:
            for measure in (lambda: it.distance(other), lambda: it - other, lambda: it.equal(other)):
                with pytest.raises(ReferenceError) as raised:
                    measure()
                assert str(raised.value).endswith("the iterator's container was released")
            assert not it == other and it != other


# An iterator sum or difference that is refused (beyond either end), or an in-place move that is,
# keeps nothing: once the script lets go of the list and its iterator, the list is gone. (The copy
# of the iterator, or the iterator itself, was kept with a reference to the list.)
@pytest.mark.parametrize("move", [lambda it: it + 2000, lambda it: it - 2000, lambda it: it - (-2000),
                                  lambda it: it.__iadd__(2000), lambda it: it.__isub__(2000)],
                         ids=["plus", "minus", "minus-negative", "in-place-plus", "in-place-minus"])
def test_a_refused_iterator_move_keeps_nothing(move):
    import gc
    import weakref

    vector = packetvanell.Int64List(range(10))
    iterator = vector.iterator()
    gone = weakref.ref(vector)
    with pytest.raises((TypeError, StopIteration)):
        move(iterator)
    del vector, iterator
    gc.collect()
    assert gone() is None


# Counts and indexes at the most negative 64-bit value, which were negated as signed numbers
# (undefined behaviour, which the sanitizer tree stops at). Run in a child interpreter.
LEAST_COUNT_SCRIPT = """
    import packetvanell

    values = packetvanell.Int64List([1, 2])
    each = packetvanell.PAPProtocolList([None, None]).begin()

    def moved_back():
        global each
        each -= -2**63

    calls = [lambda: values[-2**63], lambda: values.__setitem__(-2**63, 5), lambda: values.__delitem__(-2**63),
             lambda: list(values.__getslice__(-2**63, 2**63 - 1)), lambda: list(values[-2**63:]),
             lambda: (each - (-2**63)).value(), moved_back, lambda: each.advance(-2**63)]
    for call in calls:
        try:
            print(repr(call()), flush=True)
        except Exception as error:
            print(type(error).__name__, flush=True)
    print(list(values), flush=True)
"""


def test_the_most_negative_count_is_no_overflow(isolated):
    finished = isolated(LEAST_COUNT_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    assert finished.stdout.splitlines() == ["IndexError", "IndexError", "IndexError", "[1, 2]", "[1, 2]",
                                            "TypeError", "StopIteration", "StopIteration", "[1, 2]"]


# A list assigned into a slice of its own is read in full before it changes, as the interpreter's
# list is: each assignment to a vector of four, and the same assignment to a Python list. Run in a
# child interpreter: the elements were read while they were written (strings long enough to live
# outside the string object show elements read after they moved away).
SELF_ASSIGNMENTS = [("a[::-1] = a", "a[::-1] = a"), ("a[1:3] = a", "a[1:3] = a"), ("a[:] = a", "a[:] = a"),
                    ("a[4:] = a", "a[4:] = a"), ("a[:0] = a", "a[:0] = a"), ("a[::-2] = a[:2]", "a[::-2] = a[:2]"),
                    ("a.__setslice__(0, 1, a)", "a[0:1] = a"), ("a.__setslice__(-1, 2**63 - 1, a)", "a[3:] = a")]
SELF_SLICE_ELEMENTS = [("Int64List", [1, 2, 3, 4]), ("StringList", [c * 30 for c in "abcd"]),
                       ("PAPProtocolList", [None] * 4)]
SELF_SLICES_SCRIPT = """
    import packetvanell

    for name, elements in %r:
        for statement in %r:
            vector = getattr(packetvanell, name)(elements)
            exec(statement, {"a": vector})
            print(list(vector), flush=True)
"""


def test_a_list_assigned_into_its_own_slice_is_read_before_it_changes(isolated):
    finished = isolated(SELF_SLICES_SCRIPT % (SELF_SLICE_ELEMENTS, [vector for vector, _ in SELF_ASSIGNMENTS]))
    assert finished.returncode == 0, finished.stderr[-2000:]
    expected = []
    for _, elements in SELF_SLICE_ELEMENTS:
        for _, statement in SELF_ASSIGNMENTS:
            model = list(elements)
            exec(statement, {"a": model})
            expected.append(str(model))
    assert finished.stdout.splitlines() == expected


# The map's and the pair's constructors, and a list's, given an argument they cannot take: a
# released pair, sequences whose length or items cannot be read, a dict whose items() raises or
# returns no sequence, or items that are no pairs. Each is refused as any argument that fits none of
# a constructor's prototypes is (a released pair as a released list is: ValueError).
# A list reads a sequence whose items can be read only once, once. Run in a child
# interpreter: the container code read the item or the items that were not there.
BAD_ARGUMENTS_SCRIPT = """
    import _packetvane, packetvanell

    class Raising:
        def __len__(self):
            return 2
        def __getitem__(self, index):
            raise KeyError(index)

    class NoLength(Raising):
        def __len__(self):
            raise RuntimeError("no length")

    class SecondRaising(Raising):
        def __getitem__(self, index):
            if index == 1:
                raise KeyError(index)
            return 1

    class Once(Raising):
        def __init__(self):
            self.read = set()
        def __getitem__(self, index):
            if index in self.read or index > 1:
                raise IndexError(index)
            self.read.add(index)
            return index + 10

    class Items(dict):
        def __init__(self, items):
            dict.__init__(self, {1: "a"})
            self.made = items
        def items(self):
            return self.made()

    def failing():
        raise RuntimeError("no items")

    released = packetvanell.Int64Pair(1, 2)
    _packetvane.delete_Int64Pair(released)
    calls = [lambda: packetvanell.Int64Pair(released), lambda: packetvanell.Int64Pair(Raising()),
             lambda: packetvanell.Int64Pair(SecondRaising()), lambda: packetvanell.Int64Pair(NoLength()),
             lambda: packetvanell.Int64StringMap(Items(lambda: 5)), lambda: packetvanell.Int64StringMap(Items(failing)),
             lambda: packetvanell.Int64StringMap(Items(lambda: [Raising()])),
             lambda: packetvanell.Int64StringMap(Items(lambda: [(1, "a", 2)])), lambda: list(packetvanell.Int64List(Once())),
             lambda: packetvanell.Int64StringMap(Items(lambda: [(2, "b")])).items()]
    for call in calls:
        try:
            print(repr(call()), flush=True)
        except Exception as error:
            print(type(error).__name__, flush=True)
"""


def test_a_constructor_refuses_an_argument_that_misbehaves(isolated):
    finished = isolated(BAD_ARGUMENTS_SCRIPT)
    assert finished.returncode == 0, finished.stderr[-2000:]
    assert finished.stdout.splitlines() == ["ValueError"] + ["NotImplementedError"] * 7 + ["[10, 11]", "[(2, 'b')]"]


# Converting an argument runs Python code (a sequence's __len__ and __getitem__, the lookup of an
# object's `this`), which may release an argument converted before it. The call then raises the
# ReferenceError of a destroyed argument (argument 1 here: the list, iterator or object the call is
# made on) and changes nothing; a function whose prototypes are tried first (a dispatcher) may meet
# the release while it tries them, and then refuses the released argument as any use of it does
# (TypeError). A release of something that is no argument refuses nothing. Run in a child
# interpreter: the call went on with the freed object.
RELEASED_BY_A_LATER_ARGUMENT_SCRIPT = """
    import _packetvane, packetvanell, pvtesthooks
    from fake_server import FakeServer

    VALUES = {"StringList": ["a", "b"], "IntegerList": [1, 2], "Int64List": [1, 2], "Buffer": [1, 2]}
    names = set(vars(_packetvane))
    vectors = sorted(name[len("new_"):] for name in names
                     if name.startswith("new_") and name[len("new_"):] + "___getslice__" in names)
    delete = lambda obj: getattr(_packetvane, "delete_" + type(obj).__name__)(obj)

    def outcome(call):
        try:
            return "returned %r" % (call(),)
        except Exception as error:
            return "%s: %s" % (type(error).__name__, error)

    class Releasing:
        # A sequence of one element whose reading runs `release` first.
        def __init__(self, release, element):
            self.release, self.element = release, element
        def __len__(self):
            return 1
        def __getitem__(self, index):
            if index:
                raise IndexError(index)
            self.release()
            return self.element

    class Handing:
        # An object without a __dict__ whose `this`, looked up the `at`-th time, releases the victim
        # and leads to another object's handle.
        __slots__ = ("release", "handle", "at", "seen")
        def __init__(self, release, handle, at):
            self.release, self.handle, self.at, self.seen = release, handle, at, 0
        def __getattr__(self, name):
            self.seen += 1
            if self.seen == self.at:
                self.release()
            return self.handle

    class Flicker:
        # An object without a __dict__ whose `this` is None at its `none_at`-th lookup and the
        # handle at every other.
        __slots__ = ("handle", "none_at", "seen")
        def __init__(self, handle, none_at):
            self.handle, self.none_at, self.seen = handle, none_at, 0
        def __getattr__(self, name):
            self.seen += 1
            return None if self.seen == self.none_at else self.handle

    class Index:
        # A slice bound whose __index__ runs `release` and gives 0.
        def __init__(self, release):
            self.release = release
        def __index__(self):
            self.release()
            return 0

    def report(shape, function, result, survivor):
        print(shape, function, result.replace("\\n", " | "), survivor, flush=True)

    # Sequences that replace a slice, on every vector class.
    for name in vectors:
        cls = getattr(packetvanell, name)
        values = VALUES.get(name, [None, None])
        setslice = getattr(_packetvane, name + "___setslice__")
        v = cls(values)
        report("sequence", name + "___setslice__",
               outcome(lambda: setslice(v, 0, 1, Releasing(lambda: delete(v), values[0]))), "-")
        v = cls(values)  # v[0:1] = ...
        report("sequence", name + "___setitem__",
               outcome(lambda: v.__setitem__(slice(0, 1), Releasing(lambda: delete(v), values[0]))), "-")
        # A slice whose bound releases the list: the bounds are read before the arguments are checked.
        for operation, call in (("___getitem__", lambda: v[Index(lambda: delete(v)):1]),
                                ("___delitem__", lambda: v.__delitem__(slice(Index(lambda: delete(v)), 1))),
                                ("___setitem__", lambda: v.__setitem__(slice(Index(lambda: delete(v)), 1), values[:1]))):
            v = cls(values)
            report("slice", name + operation, outcome(call), "-")
        # Argument 1 found at a lookup that gives None first and the handle after, or through a handle
        # chained behind another class's handle; the sequence releases it.
        for none_at in range(1, 5):
            v = cls(values)
            report("flicker", "%s at %d" % (name + "___setslice__", none_at),
                   outcome(lambda: setslice(Flicker(v.this, none_at), 0, 1, Releasing(lambda: delete(v), values[0]))), "-")
        v = cls(values)
        front = (packetvanell.StringList(["a"]) if name == "IntegerList" else packetvanell.IntegerList([1])).this
        front.append(v.this)
        report("chain", name + "___setslice__",
               outcome(lambda: setslice(front, 0, 1, Releasing(lambda: delete(v), values[0]))), "-")
        # A list that is no argument, released while the sequence is read: the call goes on.
        v, other = cls(values), cls(values)
        report("other", name + "___setslice__",
               outcome(lambda: v.__setslice__(0, 2, Releasing(lambda: delete(other), values[1]))), list(v))

    # An object whose `this` releases argument 1 and leads to a handle of another of its kind.
    def handing(shape, function, make, other_of, survivor_of, lookups=3):
        for at in range(1, lookups + 1):
            victim, other = make(), make()
            before = survivor_of(other)
            given = Handing(lambda: delete(victim), other_of(other).this, at)
            result = outcome(lambda: function(victim, given))
            if given.seen < at:
                result = "unreleased"  # fewer lookups than `at`: the call is an ordinary one
            report(shape, "%s at %d" % (function.__name__, at), result, survivor_of(other) == before)

    for name in ("PAPProtocolList", "LatencyBasicMobileList"):
        handing("swap", getattr(_packetvane, name + "_swap"), lambda: getattr(packetvanell, name)([None]),
                lambda other: other, len)
    handing("swap", _packetvane.Int64StringMap_swap, lambda: packetvanell.Int64StringMap({1: "a"}),
            lambda other: other, lambda other: other.items())
    for name in ("PAPProtocolList", "PacketvanePortList"):
        handing("position", getattr(_packetvane, name + "_erase"), lambda: getattr(packetvanell, name)([None, None]),
                lambda other: other.iterator(), len)
    # Positions: the lookup of the last releases the first (argument 2).
    for name in ("PAPProtocolList", "PacketvanePortList"):
        for at in range(1, 4):
            v = getattr(packetvanell, name)([None] * 4)
            first, last = v.iterator(), v.iterator()
            last.incr()
            last.incr()
            given = Handing(lambda: delete(first), last.this, at)
            result = outcome(lambda: getattr(_packetvane, name + "_erase")(v, first, given))
            report("first", "%s at %d" % (name + "_erase", at), "unreleased" if given.seen < at else result, len(v) == 4)
    for none_at in range(1, 4):
        v = packetvanell.IntegerList([1, 2])
        a, b = v.iterator(), v.iterator()
        report("flicker", "SwigPyIterator_equal at %d" % none_at,
               outcome(lambda: _packetvane.SwigPyIterator_equal(Flicker(a.this, none_at), Handing(lambda: delete(a), b.this, 1))),
               "-")
    for function in ("SwigPyIterator_equal", "SwigPyIterator___eq__", "SwigPyIterator___ne__",
                     "SwigPyIterator_distance", "SwigPyIterator___sub__"):
        for name in vectors + ["Int64StringMap"]:
            cls = getattr(packetvanell, name)
            elements = {"Int64StringMap": {1: "a"}}.get(name, VALUES.get(name, [None, None]))
            lists = []

            def iterator():
                lists.append(cls(elements))
                return lists[-1].iterator()

            handing("iterator/" + name, getattr(_packetvane, function), iterator, lambda other: other,
                    lambda other: other.value())

    # An element whose `this` releases the list it is appended to.
    fake = FakeServer()
    server = packetvanell.PV().ServerAdd(fake.address, fake.port)
    port = server.PortCreate("trunk-1-1")
    handing("element", _packetvane.PacketvanePortList_append, lambda: packetvanell.PacketvanePortList([port]),
            lambda other: other[0], len)

    # A port found at a lookup that gives None first and the handle after; the stream's lookup destroys
    # it. The stream of another port is left alone.
    other = server.PortCreate("trunk-1-2")
    kept = other.TxStreamAdd()
    for none_at in range(1, 4):
        doomed = server.PortCreate("trunk-1-1")
        given = Handing(lambda: server.PortDestroy(doomed), kept.this, 1)
        report("flicker", "PacketvanePort_TxStreamRemove at %d" % none_at,
               outcome(lambda: _packetvane.PacketvanePort_TxStreamRemove(Flicker(doomed.this, none_at), given)),
               len(other.TxStreamGet()) == 1)

    # Library objects: the lookup of `this` destroys the object the call is made on through its parent.
    root = pvtesthooks.TreeCreate("root")
    first, second = root.ChildAdd("first"), root.ChildAdd("second")
    given = Handing(lambda: root.ChildRemove(first), second.this, 1)
    report("object", "Node_ChildRemove", outcome(lambda: first.ChildRemove(given)), second.NameGet())
    pvtesthooks.TreeDestroy(root)
    packetvanell.PV().ServerRemove(server)
    fake.close()
    print("done", flush=True)
"""


def released_argument_outcome(function, result, argument=1):
    """The kind of refusal of an argument that `result` is: "reference" (refused once every argument
    was converted), "type" (released, or found to be no handle, at its conversion), "dispatch" (a
    function whose prototypes are tried first found none it takes), "operator" (an iterator
    comparison, which answers NotImplemented for an operand it does not take, as the interpreter's
    operators expect) or None for another outcome."""
    if function in ("SwigPyIterator___eq__", "SwigPyIterator___ne__") and result == "returned NotImplemented":
        return "operator"
    declared = r"in method '%s', argument %d of type '[^']+'" % (re.escape(function), argument)
    if re.fullmatch("ReferenceError: %s: the object has been destroyed" % declared, result):
        return "reference"
    if re.fullmatch("TypeError: %s" % declared, result):
        return "type"
    if result.startswith("NotImplementedError: Wrong number or type of arguments for overloaded function '%s'" % function):
        return "dispatch"
    return None


def test_an_argument_released_while_a_later_one_converts_is_refused_and_nothing_changes(isolated):
    finished = isolated(RELEASED_BY_A_LATER_ARGUMENT_SCRIPT)
    assert finished.returncode == 0, finished.stdout[-2000:] + finished.stderr[-3000:]
    lines = finished.stdout.splitlines()
    assert lines[-1] == "done"
    faults, refused = [], collections.Counter()
    for line in lines[:-1]:
        shape, function, rest = line.split(" ", 2)
        shape = shape.split("/")[0]
        if rest.startswith("at "):
            rest = rest.split(" ", 2)[2]
        result, survivor = rest.rsplit(" ", 1)
        if result == "unreleased":
            continue
        if shape == "other":
            values = {"StringList": "['b']", "IntegerList": "[2]", "Int64List": "[2]", "Buffer": "[2]"}
            expected = "returned None " + values.get(function.split("___")[0], "[None]")
            if "%s %s" % (result, survivor) != expected:
                faults.append(line)
            continue
        kind = released_argument_outcome(function, result, 2 if shape == "first" else 1)
        if kind is not None and survivor in ("True", "-", "second"):
            refused[shape, function, kind] += 1
        else:
            faults.append(line)
    assert not faults, "\n".join(faults)
    # Each shape meets the check after the conversions on every class that has the function.
    sequences = {function for (shape, function, kind) in refused if shape == "sequence" and kind == "reference"}
    assert len(sequences) == 2 * 63
    for shape, function in (("swap", "PAPProtocolList_swap"), ("swap", "LatencyBasicMobileList_swap"),
                            ("swap", "Int64StringMap_swap"), ("position", "PAPProtocolList_erase"),
                            ("position", "PacketvanePortList_erase"), ("element", "PacketvanePortList_append"),
                            ("iterator", "SwigPyIterator_equal"), ("iterator", "SwigPyIterator_distance"),
                            ("object", "Node_ChildRemove")):
        assert refused[shape, function, "reference"], (shape, function)
    assert refused["iterator", "SwigPyIterator___eq__", "operator"] == refused["iterator", "SwigPyIterator___ne__",
                                                                              "operator"] == 63 + 1
    assert refused["iterator", "SwigPyIterator_equal", "reference"] == 63 + 1
    # A slice's bound, a `this` read at the wrapper's lookup only, a chained handle and a position.
    for shape in ("slice", "chain", "flicker"):
        assert {function for (found, function, kind) in refused if found == shape and kind == "reference"} >= {
            "IntegerList___setslice__" if shape != "slice" else "IntegerList___getitem__"}, shape
    assert len({function for (shape, function, kind) in refused if shape == "slice" and kind == "reference"}) == 3 * 63
    assert len({function for (shape, function, kind) in refused if shape == "chain" and kind == "reference"}) == 63
    for function in ("SwigPyIterator_equal", "PacketvanePort_TxStreamRemove", "StringList___setslice__"):
        assert refused["flicker", function, "type"] + refused["flicker", function, "dispatch"], function
        assert refused["flicker", function, "reference"], function
    assert refused["first", "PAPProtocolList_erase", "reference"] and refused["first", "PacketvanePortList_erase",
                                                                             "reference"]


# The lookup of an argument's handle follows its attribute `this` from object to object. A chain that
# leads back to itself (t.this = t, or a.this = b and b.this = a), or a `this` whose value nothing else
# holds (it goes as soon as it is read), leads to no handle, and so does a handle with handles chained
# behind it that lead back to it (h.append(h)) where none is of the type: every function of the
# method table refuses such an argument as it refuses a plain object(), and the interpreter goes on.
# Run in a child interpreter: the lookup recursed until the process ended, or returned a freed
# handle, and the conversion walked the chained handles for ever.
HOSTILE_THIS_SCRIPT = """
    import _packetvane
    import packetvanell  # noqa: F401 - its classes give the fresh handles a destructor

    class T:
        pass

    class Fresh:
        __slots__ = ()
        def __getattr__(self, name):
            return _packetvane.new_StringList()

    itself = T()
    itself.this = itself
    first, second = T(), T()
    first.this, second.this = second, first
    fresh = Fresh()
    loop = packetvanell.PAPProtocolList([None]).get_allocator()  # a handle of a type no function takes
    loop.append(loop)
""" + OUTCOME + """
    calls = differing = 0
    for name in sorted(vars(_packetvane)):
        function = getattr(_packetvane, name)
        if not callable(function) or name.endswith("_swigregister") or name == "SWIG_PyInstanceMethod_New":
            continue
        for count in range(1, 7):
            plain = outcome(lambda: function(*[object()] * count))
            if plain.startswith("TypeError: " + name + " expected"):
                continue  # another number of arguments: the values are not looked at
            for label, value in (("itself", itself), ("cycle", first), ("fresh", fresh), ("loop", loop)):
                calls += 1
                if outcome(lambda: function(*[value] * count)) != plain:
                    differing += 1
                    print(name, count, label, outcome(lambda: function(*[value] * count)), plain, flush=True)
    print("calls", calls > 3000, "differing", differing, flush=True)
"""


def test_a_this_that_leads_back_to_itself_or_goes_at_once_is_no_handle(isolated):
    finished = isolated(HOSTILE_THIS_SCRIPT)
    assert finished.returncode == 0, finished.stdout[-2000:] + finished.stderr[-3000:]
    assert finished.stdout.splitlines() == ["calls True differing 0"]


# A vector's allocator comes back as a handle that owns a copy of it and destroys it when it goes,
# printing nothing. (Each handle leaked its copy and printed that no destructor was found.) Run in
# a child interpreter, whose output is read whole.
ALLOCATORS_SCRIPT = """
    import _packetvane, packetvanell

    names = sorted(name[:-len("_get_allocator")] for name in vars(_packetvane) if name.endswith("_get_allocator"))
    for name in names:
        vector = getattr(packetvanell, name)([None])
        for _ in range(1000):
            allocator = vector.get_allocator()
            assert allocator.own()
        print(name, repr(allocator).split(" at ")[0], flush=True)
        del allocator
    print("done", flush=True)
"""


def test_a_vectors_allocator_frees_itself_and_prints_nothing(isolated):
    finished = isolated(ALLOCATORS_SCRIPT)
    assert finished.returncode == 0, finished.stdout[-2000:] + finished.stderr[-3000:]
    assert finished.stdout.splitlines() == [
        "LatencyBasicMobileList <Swig Object of type 'std::allocator< API::LatencyBasicMobile * > *'",
        "PAPProtocolList <Swig Object of type 'std::allocator< API::PAPProtocol * > *'", "done"]


def test_a_pair_is_a_tuple_of_two():
    pair = packetvanell.Int64Pair(3, 4)
    for index in (2, -3, 2**63, -2**63):
        with pytest.raises(IndexError):
            pair[index]
        with pytest.raises(IndexError):
            pair[index] = 9
    assert (pair.first, pair.second) == (3, 4)
    assert (pair[0], pair[1], pair[-2], pair[-1]) == (3, 4, 3, 4)
    first, second = pair
    assert (first, second) == (3, 4) and list(pair) == [3, 4] and tuple(pair) == (3, 4)
    assert sorted(packetvanell.Int64Pair(9, -1)) == [-1, 9] and 4 in pair and 5 not in pair
    assert [value for value in pair] == [3, 4] and len(pair) == 2
    pair[-1] = 7
    pair[0] = 5
    assert (pair.first, pair.second) == (5, 7)
    with pytest.raises(TypeError):
        pair["first"]

# Every child family of a port: its Get function returns an owning copy of the family's list class.
PORT_FAMILIES = [
    ("Layer25Vlan", "Layer25VlanList"),
    ("Layer25PPPoE", "Layer25PPPoEList"),
    ("ProtocolHttpServer", "HTTPServerList"),
    ("ProtocolHttpClient", "HTTPClientList"),
    ("ProtocolHttpMultiServer", "HTTPMultiServerList"),
    ("ProtocolHttpMultiClient", "HTTPMultiClientList"),
    ("TunnelTcp", "TCPTunnelList"),
    ("ProtocolTelnetClient", "TelnetClientList"),
    ("TxStream", "StreamList"),
    ("RxTriggerBasic", "TriggerBasicList"),
    ("RxTriggerSizeDistribution", "TriggerSizeDistributionList"),
    ("RxLatencyBasic", "LatencyBasicList"),
    ("RxLatencyDistribution", "LatencyDistributionList"),
    ("RxOutOfSequenceBasic", "OutOfSequenceList"),
    ("RxCaptureBasic", "CaptureRawPacketList"),
]


@pytest.mark.parametrize("family, list_class", PORT_FAMILIES)
def test_every_port_list_getter_returns_its_list_class(port, family, list_class):
    add = getattr(_packetvane, "PacketvanePort_%sAdd" % family)
    get = getattr(_packetvane, "PacketvanePort_%sGet" % family)
    assert type(get(port)) is getattr(packetvanell, list_class)
    port.Layer2EthIISet()  # the layers some families need
    port.Layer3IPv4Set()
    children = [add(port), add(port)]
    listed = get(port)
    assert type(listed) is getattr(packetvanell, list_class) and listed.thisown
    assert getattr(_packetvane, list_class + "___len__")(listed) == len(listed) == 2
    if hasattr(listed, "size"):
        assert listed.size() == 2
    assert [element.this for element in listed] == [child.this for child in children]
    getattr(_packetvane, "PacketvanePort_%sRemove" % family)(port, children[0])
    assert type(get(port)) is getattr(packetvanell, list_class) and len(get(port)) == 1
    assert len(listed) == 2, "the earlier copy is the caller's own"


# The only functions whose vector result comes back as a tuple: the sample lists of the result
# histories, and the members of a schedule group. Every other vector, map or pair result is an
# owning object of its container class.
TUPLE_RESULTS = {
    "StreamResultHistory_CumulativeGet", "StreamResultHistory_IntervalGet",
    "TCPResultHistory_CumulativeGet", "TCPResultHistory_IntervalGet",
    "HTTPResultHistory_CumulativeGet", "HTTPResultHistory_IntervalGet",
    "FrameResultHistory_CumulativeGet", "FrameResultHistory_IntervalGet",
    "InterfaceMonitorResultHistory_CumulativeGet", "InterfaceMonitorResultHistory_IntervalGet",
    "TriggerBasicResultHistory_CumulativeGet", "TriggerBasicResultHistory_IntervalGet",
    "OutOfSequenceResultHistory_CumulativeGet", "OutOfSequenceResultHistory_IntervalGet",
    "LatencyBasicResultHistory_CumulativeGet", "LatencyBasicResultHistory_IntervalGet",
    "LatencyDistributionResultHistory_CumulativeGet", "LatencyDistributionResultHistory_IntervalGet",
    "LatencyDistributionResultHistory_CumulativeCompletedGet", "LatencyDistributionResultHistory_IntervalCompletedGet",
    "PacketvanePortResultHistory_CumulativeGet", "PacketvanePortResultHistory_IntervalGet",
    "NetworkInfoMonitorResultHistory_IntervalGet", "ScheduleGroup_MembersGet",
}


def test_only_the_sample_lists_and_group_members_come_back_as_tuples():
    # Read from the generated wrappers: a wrapper builds a tuple through the sequence converter
    # (swig::from), by hand or by appending outputs.
    text = generated_wrapper_source()
    tuples = set()
    for part in text.split("\nSWIGINTERN PyObject *_wrap_")[1:]:
        name, body = re.sub(r"__SWIG_\d+$", "", part[:part.index("(")]), part[:part.index("\n}\n")]
        if any(marker in body for marker in ("swig::from(", "PyTuple_New", "AppendOutput(")):
            tuples.add(name)
    assert len(TUPLE_RESULTS) == 24
    assert tuples == TUPLE_RESULTS
    assert all(hasattr(_packetvane, name) for name in TUPLE_RESULTS)


# A call handed a list engages what it is handed at its wait's first check (what a handler's calls
# are admitted against) and ends those engagements when it returns: the records that takes, over
# several checks of the wait, are a constant per element whatever the list's length. The handler
# arms itself again for each next check, and lets the held reply come at the last one.
# Name, the command whose reply is held, the list of `count` elements made on the port, the call.
LIST_CALLS = [
    ("PortsStart", "Server.StartPorts", lambda port, count: packetvanell.PacketvanePortList([port] * count),
     lambda root, elements: root.PortsStart(elements)),
    ("ResultsRefresh", "Trigger.GetCounters",
     lambda port, count: packetvanell.AbstractRefreshableResultList([port.RxTriggerBasicAdd().ResultGet()] * count),
     lambda root, elements: root.ResultsRefresh(elements)),
]
CHECKS = 3  # the wait checks the held reply waits through
RECORDS_PER_ELEMENT = 22  # the records a list call may examine per element (11 now: its engagements, index nodes and levels)


@pytest.mark.parametrize("command,make,call", [row[1:] for row in LIST_CALLS], ids=[row[0] for row in LIST_CALLS])
def test_a_list_calls_admission_examines_a_constant_number_of_records_per_element(fake, port, command, make, call):
    root = packetvanell.PV()
    checks = []

    def handler(number, frame):
        checks.append(hooks.WaitDepthGet())
        if len(checks) < CHECKS:
            hooks.SignalAtNextCheck(signal.SIGUSR1)
        else:
            fake.reset(command)
            fake.release(command)

    previous = signal.signal(signal.SIGUSR1, handler)
    try:
        for count in (500, 4000):
            del checks[:]
            elements = make(port, count)
            fake.defer(command)
            hooks.SignalAtNextCheck(signal.SIGUSR1)
            walked = hooks.AdmissionRecordsWalkedGet()
            call(root, elements)
            walked = hooks.AdmissionRecordsWalkedGet() - walked
            assert checks == [1] * CHECKS
            assert walked <= RECORDS_PER_ELEMENT * count, (count, walked)
    finally:
        hooks.SignalAtNextCheck(0)
        fake.reset(command)
        signal.signal(signal.SIGUSR1, previous)


@pytest.fixture
def other_fake():
    """A second fake server, closed after the test."""
    other = start_fake()
    yield other
    other.close()


@pytest.fixture
def other_port(other_fake):
    """A port of the second fake server, removed with its server after the test."""
    root = packetvanell.PV()
    other = root.ServerAdd(other_fake.address, other_fake.port)
    yield other.PortCreate("trunk-1-1")
    root.ServerRemove(other)


# A call a handler makes during a wait is admitted, and the objects it ends are forgotten, by the
# records of its own objects, those above them and those below: the records that a list call
# waiting on another server holds do not enter into it, however many they are. The handler runs
# in the first check of a PortsStart of the test's port `count` times, and makes each call on the
# other server's objects. A call's own waits engage what it recorded at their first check, and
# the later checks examine nothing more, so that what a call examines depends on where its first
# check falls, which the load would decide: the other server holds the reply of the first request
# a call waits for until that check, whose second handler (one level deeper) lets it go.
# Name, the command whose reply the call waits for first (None: it waits for none), the call.
def test_a_handlers_calls_examine_as_many_records_whatever_a_waiting_list_call_holds(fake, port, other_fake,
                                                                                     other_port):
    root = packetvanell.PV()
    results = packetvanell.AbstractRefreshableResultList([other_port.RxTriggerBasicAdd().ResultGet()
                                                         for _ in range(3)])
    added = []
    calls = [
        ("a call on an object", "Trigger.CreateBasic", lambda: added.append(other_port.RxTriggerBasicAdd())),
        ("a removal", None, lambda: other_port.RxTriggerBasicRemove(added.pop())),
        ("a list call", "Trigger.GetCounters", lambda: root.ResultsRefresh(results)),
    ]
    walked, depths, held = {}, [], []

    def release(number, frame):
        depths.append(hooks.WaitDepthGet())
        other_fake.reset(held[-1])
        other_fake.release(held[-1])

    def handler(number, frame):
        depths.append(hooks.WaitDepthGet())
        try:
            for name, command, call in calls:
                if command is not None:
                    held.append(command)
                    other_fake.defer(command)
                    hooks.SignalAtNextCheck(signal.SIGUSR2)
                before = hooks.AdmissionRecordsWalkedGet()
                call()
                walked[count][name] = hooks.AdmissionRecordsWalkedGet() - before
        finally:
            hooks.SignalAtNextCheck(0)
            other_fake.reset()
            fake.reset("Server.StartPorts")
            fake.release("Server.StartPorts")

    previous = {number: signal.getsignal(number) for number in (signal.SIGUSR1, signal.SIGUSR2)}
    signal.signal(signal.SIGUSR1, handler)
    signal.signal(signal.SIGUSR2, release)
    try:
        for count in (1000, 100000):
            walked[count] = {}
            elements = packetvanell.PacketvanePortList([port] * count)
            fake.defer("Server.StartPorts")
            hooks.SignalAtNextCheck(signal.SIGUSR1)
            root.PortsStart(elements)
    finally:
        hooks.SignalAtNextCheck(0)
        fake.reset("Server.StartPorts")
        for number, previous_handler in previous.items():
            signal.signal(number, previous_handler)
    # The handler in each PortsStart's first check; the second in the first check of each call
    # whose reply was held.
    assert depths == [1, 2, 2] * 2
    assert walked[1000] == walked[100000], walked
