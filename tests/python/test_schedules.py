"""Schedules and schedule groups from Python. The schedules belong to an owner that the test hooks
make under the module's traffic server (the library's own owners of schedules, HTTP clients and
multicast sessions, come with their subsystems); the fake server answers the group requests."""

import time

import pytest

import _packetvane
import packetvanell
import pvtesthooks as hooks
from conftest import OUTCOME_OF, argument_text, raises, run_isolated, start_fake

GROUP_COMMANDS = ("ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop")


@pytest.fixture(scope="module")
def fake(fake):
    fake.advertise(*GROUP_COMMANDS)
    for command in GROUP_COMMANDS + ("Schedule.SetInitialTimeToWait",):
        fake.reply(command, "L[]")
    return fake


@pytest.fixture
def made(server, fake):
    """An owner of schedules under the server (the hooks' object), with schedules 301 and 302."""
    owner = hooks.ScheduleOwnerCreate(server, 201)
    owner.ScheduleAdd(301)
    owner.ScheduleAdd(302)
    yield owner
    logged = len(fake.log()) + len(owner.AsSchedulable().ScheduleGet())
    hooks.ScheduleOwnerDestroy(owner)
    # Its schedules are destroyed by requests sent without waiting: they must not arrive during
    # the next test.
    fake.wait_log(logged)


@pytest.fixture
def owner(made):
    """The same owner as a SchedulableObject of the module."""
    return made.AsSchedulable()


@pytest.fixture
def sent(requests):
    return requests.new


def test_schedules_of_an_owner(owner, server, sent):
    schedules = owner.ScheduleGet()
    assert isinstance(schedules, packetvanell.ScheduleList) and len(schedules) == 2
    first, second = schedules
    assert isinstance(first, packetvanell.Schedule) and isinstance(first, packetvanell.AbstractObject)
    assert owner.ServerGet().this == server.this
    sent()
    first.InitialTimeToWaitSet(5000000000)
    first.InitialTimeToWaitSet(True)
    first.Prepare()
    first.Start()
    first.Stop()
    owner.ScheduleStart()
    owner.ScheduleStop()
    assert sent() == ["Schedule.SetInitialTimeToWait L[I64[301],I64[5000000000]]",
                      "Schedule.SetInitialTimeToWait L[I64[301],I64[1]]",
                      "Schedule.Prepare L[I64[301]]", "Schedule.Start L[I64[301]]", "Schedule.Stop L[I64[301]]",
                      "Schedule.Start L[I64[301]]", "Schedule.Start L[I64[302]]",
                      "Schedule.Stop L[I64[301]]", "Schedule.Stop L[I64[302]]"]
    assert first.InitialTimeToWaitGet() == 1 and second.InitialTimeToWaitGet() == 0
    for value, kind in ((1.5, TypeError), (2**63, OverflowError), ("1", TypeError)):
        raises(kind, argument_text("Schedule_InitialTimeToWaitSet", 2, "int64_t"),
               _packetvane.Schedule_InitialTimeToWaitSet, first, value)

    # Many schedules at once through the root, grouped by server.
    root = packetvanell.PV()
    root.SchedulesStart(schedules)
    root.SchedulesStop(packetvanell.ScheduleList([second]))
    assert sent() == ["Schedule.Start L[I64[301]]", "Schedule.Start L[I64[302]]", "Schedule.Stop L[I64[302]]"]

    # Removing a schedule destroys it on the server; its proxy is refused from then on.
    owner.ScheduleRemove(first)
    assert [schedule.this for schedule in owner.ScheduleGet()] == [second.this]
    with pytest.raises(ReferenceError):
        first.Start()
    raises(ValueError, "invalid null reference " + argument_text("SchedulableObject_ScheduleRemove", 2,
                                                                 "API::Schedule &"),
           _packetvane.SchedulableObject_ScheduleRemove, owner, None)
    owner.ScheduleRemoveAll()
    assert len(owner.ScheduleGet()) == 0


def test_only_the_declared_classes_are_accepted(made, owner, server):
    schedule = owner.ScheduleGet()[0]
    group = packetvanell.PV().ScheduleGroupCreate()
    # A schedule is neither an owner of schedules nor a group-schedulable object of its own.
    raises(TypeError, argument_text("SchedulableObject_ScheduleStart", 1, "API::SchedulableObject *"),
           _packetvane.SchedulableObject_ScheduleStart, schedule)
    raises(TypeError, argument_text("GroupSchedulableObject_SetScheduleGroup", 1, "API::GroupSchedulableObject *"),
           _packetvane.GroupSchedulableObject_SetScheduleGroup, schedule, group)
    add = ("Wrong number or type of arguments for overloaded function 'ScheduleGroup_MembersAdd'.\n"
           "  Possible C/C++ prototypes are:\n"
           "    API::ScheduleGroup::MembersAdd(API::Schedule &)\n"
           "    API::ScheduleGroup::MembersAdd(API::HTTPClient &)\n"
           "    API::ScheduleGroup::MembersAdd(API::Stream &)\n")
    raises(NotImplementedError, add, _packetvane.ScheduleGroup_MembersAdd, group, server)
    raises(ValueError, "invalid null reference " + argument_text("ScheduleGroup_MembersAdd", 2, "API::Schedule &"),
           _packetvane.ScheduleGroup_MembersAdd, group, None)
    remove = ("Wrong number or type of arguments for overloaded function 'ScheduleGroup_MembersRemove'.\n"
              "  Possible C/C++ prototypes are:\n"
              "    API::ScheduleGroup::MembersRemove(API::Schedule &)\n"
              "    API::ScheduleGroup::MembersRemove(API::HTTPClient &)\n"
              "    API::ScheduleGroup::MembersRemove(API::Stream &)\n"
              "    API::ScheduleGroup::MembersRemove(API::GroupSchedulableObject &)\n")
    raises(NotImplementedError, remove, _packetvane.ScheduleGroup_MembersRemove, group, server)
    raises(NotImplementedError, remove, _packetvane.ScheduleGroup_MembersRemove, group)

    # The delete functions never destroy what the tree holds, not even through a handle made to
    # own it (which lets go of it).
    owner.this.acquire()
    assert _packetvane.delete_SchedulableObject(owner) is None
    assert len(made.AsSchedulable().ScheduleGet()) == 2
    assert _packetvane.delete_SchedulableObject(None) is None
    assert _packetvane.delete_GroupSchedulableObject(None) is None


def test_a_group_prepares_starts_and_stops_its_members(owner, sent):
    root = packetvanell.PV()
    group = root.ScheduleGroupCreate()
    assert isinstance(group, packetvanell.ScheduleGroup)
    assert group.this in [listed.this for listed in root.ScheduleGroupGet()]
    assert group.StatusGet() == _packetvane.ScheduleGroupStatus_Configuration
    first, second = owner.ScheduleGet()
    group.MembersAdd(second)
    group.MembersAdd(first)
    assert group.MembersGet() == () and group.MembersLengthGet() == 0  # schedules are not listed
    sent()

    # Start before Prepare is the library's configuration error; nothing is sent.
    with pytest.raises(packetvanell.ConfigError) as raised:
        group.Start()
    assert type(raised.value) is packetvanell.ConfigError
    assert raised.value.getMessage() == "You must prepare the ScheduleGroup before trying to start it"
    with pytest.raises(packetvanell.ConfigError):
        group.Stop()
    assert sent() == []

    statuses = []
    for step in (group.Prepare, group.Start, group.Stop):
        step()
        statuses.append(_packetvane.ConvertScheduleGroupStatusToString(group.StatusGet()))
    members = sent()
    assert [request.split(" ")[0] for request in members] == list(GROUP_COMMANDS)
    assert all("301" in request and "302" in request for request in members)
    assert statuses == ["prepared", "started", "stopped"]

    group.MembersRemove(first)
    group.MembersClear()
    group.Prepare()  # an empty group sends nothing
    assert sent() == []


def test_group_status_texts():
    texts = [_packetvane.ConvertScheduleGroupStatusToString(status) for status in range(5)]
    assert texts == ["configure", "prepared", "started", "stopped", "error"]
    with pytest.raises(RuntimeError) as raised:
        _packetvane.ConvertScheduleGroupStatusToString(5)
    assert str(raised.value).startswith("API::InvalidEnumException<API::ScheduleGroupStatus>: ")
    raises(TypeError, argument_text("ConvertScheduleGroupStatusToString", 1, "API::ScheduleGroupStatus"),
           _packetvane.ConvertScheduleGroupStatusToString, "configure")


# The hooks' owner of schedules 301 and 302 is left to its server, which `ending` ends: the owner
# goes with it, while the connection is whole (the server is told to destroy both schedules), and
# its handle is refused from then on, ScheduleOwnerDestroy's too, and the script ends normally.
# With the process's exit as the ending, the script prints nothing. (The AddressSanitizer tree's
# module would end the script with its report should the owner reach the freed connection.)
LEFT_TO_ITS_SERVER = """
import packetvanell
import pvtesthooks as hooks
""" + OUTCOME_OF + """
root = packetvanell.PV()
server = root.ServerAdd("%(host)s", %(port)d)
owner = hooks.ScheduleOwnerCreate(server, 201)
owner.ScheduleAdd(301)
owner.ScheduleAdd(302)
%(ending)s
"""
ENDINGS = [
    ("removed", "root.ServerRemove(server)"),
    ("with the root", "packetvanell.Packetvane.DestroyInstance()"),
    ("at the process's exit", None),
]


@pytest.mark.parametrize("ending", [row[1] for row in ENDINGS], ids=[row[0] for row in ENDINGS])
def test_an_owner_left_to_its_server_goes_with_it_however_the_server_goes(ending):
    fake = start_fake()
    try:
        if ending is not None:
            ending += "\nprint(outcome_of(owner.NoteGet), outcome_of(lambda: hooks.ScheduleOwnerDestroy(owner)))"
        finished = run_isolated(LEFT_TO_ITS_SERVER % {"host": fake.address, "port": fake.port,
                                                      "ending": ending or ""})
        assert finished.returncode == 0, finished.stdout + finished.stderr
        assert finished.stdout.split() == ([] if ending is None else ["ReferenceError"] * 2)
        # The connection is closed: once the fake has seen that, it has logged all it was sent.
        deadline = time.monotonic() + 30
        while fake.sessions() and time.monotonic() < deadline:
            time.sleep(0.02)
        assert fake.sessions() == 0
        destroyed = [entry.arguments for entry in fake.log() if entry.command == "Schedule.Destroy"]
        assert sorted(destroyed) == ["L[I64[301]]", "L[I64[302]]"]
    finally:
        fake.close()
