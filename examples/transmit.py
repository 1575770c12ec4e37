"""Transmit traffic with packetvane: on the fake traffic server that the tests use, give a port a
stream of one frame written as hexadecimal text, send it in bursts, start and stop it, and read
its counters, its runtime status and its sampled history.

Run from the top of the source tree, after building (build/ holds the module and the fake
server):

    PYTHONPATH=build/python /usr/bin/python3 examples/transmit.py
"""

from _packetvane import ConvertRuntimeTransmitStatus
from packetvanell import PV

from first_steps import FakeServer, fake_server_program


def main():
    with FakeServer(program=fake_server_program()) as fake:
        root = PV()
        server = root.ServerAdd(fake.address, fake.port)
        port = server.PortCreate("trunk-1-1")

        stream = port.TxStreamAdd()
        stream.NumberOfFramesSet(1000)
        stream.InterFrameGapSet(1000000)  # 1 ms

        # A broadcast frame of 60 bytes: blanks and "0x" are ignored, either case is taken.
        frame = stream.FrameAdd()
        frame.BytesSet("FF FF FF FF FF FF 0x00 0x11 0x22 0x33 0x44 0x55 0800" + "00" * 46)
        frame.L3AutoChecksumEnable(True)
        print("frame %s..., %d bytes" % (frame.BytesGet()[:24], len(frame.BytesGet()) // 2))

        bursts = stream.MultipleBurstModifierAdd()
        bursts.BurstSizeSet(10)
        print("bursts of %d frames, %d ns apart" % (bursts.BurstSizeGet(), bursts.InterBurstGapGet()))

        stream.Start()
        stream.Stop()

        result = stream.ResultGet()
        result.Refresh()
        print("sent %d frames, %d bytes" % (result.PacketCountGet(), result.ByteCountGet()))
        print("status %s" % ConvertRuntimeTransmitStatus(stream.StatusGet().StatusGet()))
        history = stream.ResultHistoryGet()
        print("history: %d samples every %d ns" % (history.CumulativeLengthGet(), history.SamplingIntervalDurationGet()))

        port.TxStreamRemove(stream)
        server.PortDestroy(port)
        root.ServerRemove(server)


if __name__ == "__main__":
    main()
