#!/usr/bin/env python3
"""Writes the Ogg Vorbis fixtures with crafted set-up headers, from tone_mono_22050.ogg:

  setup_huge_codebook.ogg   a codebook of 2^24 - 1 entries of 31 dimensions (a 2 GB table)
  setup_many_entries.ogg    a codebook of 500000 entries: within the table limit, but its tables
                            need more memory than the decoder gives a stream
  setup_bad_length.ogg      a sparse codebook whose first length is 32, which the decoder
                            refuses half-way through reading it

Each keeps the identification and comment headers and the audio pages of the original; only
the set-up header is replaced, and the pages are laced and checksummed again.
Run from this folder: python3 make_setup_fixtures.py
"""
import struct


def crc(data):
    r = 0
    for b in data:
        r ^= b << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else r << 1
            r &= 0xFFFFFFFF
    return r


def pages(b):
    pos = 0
    while pos < len(b):
        n = b[pos + 26]
        laces = list(b[pos + 27:pos + 27 + n])
        body = b[pos + 27 + n:pos + 27 + n + sum(laces)]
        yield b[pos:pos + 27], laces, body
        pos += 27 + n + sum(laces)


def packets(b):
    """(granule, packet bytes) in order; the granule is that of the page the packet ends on."""
    out, cur = [], b""
    for head, laces, body in pages(b):
        at = 0
        for lace in laces:
            cur += body[at:at + lace]
            at += lace
            if lace < 255:
                out.append((head[6:14], cur))
                cur = b""
    return out


def page(serial, seq, granule, flags, packet_list):
    laces, body = [], b""
    for p in packet_list:
        laces += [255] * (len(p) // 255) + [len(p) % 255]
        body += p
    assert len(laces) < 256
    head = b"OggS\0" + bytes([flags]) + granule + serial + struct.pack("<I", seq) + b"\0\0\0\0"
    raw = head + bytes([len(laces)]) + bytes(laces) + body
    return raw[:22] + struct.pack("<I", crc(raw)) + raw[26:]


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, n):
        self.bits += [(value >> i) & 1 for i in range(n)]

    def bytes(self):
        b = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(sum(b[i + k] << k for k in range(8)) for i in range(0, len(b), 8))


def setup(fields):
    """A set-up header of one codebook: its sync pattern, then the fields, (value, bits) each."""
    w = Bits()
    w.put(0, 8)  # one codebook
    w.put(0x564342, 24)
    for value, n in fields:
        w.put(value, n)
    return b"\x05vorbis" + w.bytes() + b"\0" * 16


# Each fixture's codebook after its sync pattern: dimensions (16 bits), entries (24), then the rest.
HUGE_CODEBOOK = [
    (31, 16),  # dimensions
    (0xFFFFFF, 24),  # entries
    (1, 1),  # ordered
    (23, 5),  # every entry 24 bits long
    (0xFFFFFF, 24),
    (1, 4),  # lookup type 1
    (0, 32),
    (0, 32),
    (0, 4),
    (0, 1),
    (0, 1),  # its one value
]
MANY_ENTRIES = [
    (1, 16),
    (500000, 24),
    (1, 1),  # ordered
    (18, 5),  # every entry 19 bits long
    (500000, 19),
    (0, 4),  # no lookup table
]
BAD_LENGTH = [
    (1, 16),
    (8, 24),
    (0, 1),  # not ordered
    (1, 1),  # sparse
    (1, 1),  # the first entry is present
    (31, 5),  # with length 32
]


def rewrite(source, setup, target):
    b = open(source, "rb").read()
    serial = b[14:18]
    ps = packets(b)
    out = page(serial, 0, ps[0][0], 0x02, [ps[0][1]])
    out += page(serial, 1, b"\0" * 8, 0, [ps[1][1], setup])
    audio = ps[3:]
    for i, (granule, p) in enumerate(audio):
        out += page(serial, i + 2, granule, 0x04 if i == len(audio) - 1 else 0, [p])
    open(target, "wb").write(out)


rewrite("tone_mono_22050.ogg", setup(HUGE_CODEBOOK), "setup_huge_codebook.ogg")
rewrite("tone_mono_22050.ogg", setup(MANY_ENTRIES), "setup_many_entries.ogg")
rewrite("tone_mono_22050.ogg", setup(BAD_LENGTH), "setup_bad_length.ogg")
