"""The results of the objects on wireless endpoints refreshed by the hub's ResultsRefreshAll: one
batch request per result type over every endpoint of the hub when the hub lists the batch form,
one request per result otherwise."""

import pytest

import packetvanell
from conftest import FAKE_SERVER_PROGRAM
from fake_server import FakeServer

# One row per kind of object on an endpoint: how a script makes its cumulative result, the request
# that refreshes it, and one record of that request's reply.
RESULTS = [
    (lambda endpoint: endpoint.TxStreamAdd().ResultGet(), "Stream.GetCounters",
     "L[I64[1700000000500000000],L[I32[100,110,120,170],I64[1000,64000,1700000000000000000,1000000000]]]"),
    (lambda endpoint: endpoint.RxTriggerBasicAdd().ResultGet(), "Trigger.GetCounters",
     "L[I64[1700000000500000000],L[I32[100,110,120,130,140,150,160,170],"
     "I64[1000,64000,1700000000000000000,1699999999000000000,1699999999900000000,64,64,1000000000]]]"),
    (lambda endpoint: endpoint.RxLatencyBasicAdd().ResultGet(), "Latency.Basic.GetCounters",
     "L[I64[1700000000500000000],L[I32[100,110,120,170,180,190,200,210,220],"
     "I64[1000,64000,1700000000000000000,10000,20000,30000,1000,2,1000000000]]]"),
    (lambda endpoint: endpoint.RxLatencyDistributionAdd().ResultGet(), "Latency.Tracker.GetCounters",
     "L[I64[1700000000500000000],L[I32[100,110,120,170,180,190,200,220,230,240,250,260,270,280],"
     "I64[1000,64000,1700000000000000000,10000,20000,30000,1000,0,1000000000,1000000,1000,2,3,4]],"
     "I64[0,10,980,5,0]]"),
    (lambda endpoint: endpoint.ProtocolHttpClientAdd().ResultGet(), "HTTP.SessionInfo.GetCumulativeSnapshot",
     "L[I64[1700000011000000000],L[I32[100,110,180,190],I64[1700000001000000000,10000000000,300,1000000]]]"),
]


@pytest.mark.parametrize("listed", [True, False], ids=["batch listed", "batch not listed"])
def test_the_hub_refreshes_the_results_on_its_endpoints_by_type(listed):
    fake = FakeServer(program=FAKE_SERVER_PROGRAM, commands="hub")
    try:
        if listed:
            for _, command, record in RESULTS:
                fake.advertise(command + "/Batch")
                fake.reply(command + "/Batch", "L[%s,%s]" % (record, record))
        hub = packetvanell.PV().TrystwellAdd(fake.address, fake.port)
        try:
            endpoints = [hub.DeviceGet("first"), hub.DeviceGet("second")]
            for make, _, _ in RESULTS:
                for endpoint in endpoints:
                    make(endpoint)
            seen = len(fake.log())
            hub.ResultsRefreshAll()
            sent = fake.log(seen)
            if listed:
                assert sorted(request.command for request in sent) == sorted(
                    command + "/Batch" for _, command, _ in RESULTS)
                # Each batch names the results of both endpoints.
                assert all(request.arguments.count(",") == 1 for request in sent)
            else:
                assert sorted(request.command for request in sent) == sorted(
                    command for _, command, _ in RESULTS for _ in endpoints)
        finally:
            packetvanell.PV().TrystwellRemove(hub)
    finally:
        fake.close()
