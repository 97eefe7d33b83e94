#!/bin/bash
# Makes the small PNGs that picture_decode_test reads, one of each kind of PNG the two decoders
# must read alike: straight colour with and without alpha, 16 bits a channel, grey with and
# without alpha, palettes of 8 and of 2 bits with transparency, and interlaced pictures.
# Needs rsvg-convert, pngquant, optipng and python3 (scripts/packages.txt).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
svg() { # name, body
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="37" height="23">%s</svg>' "$2" >"$tmp/$1.svg"
    rsvg-convert "$tmp/$1.svg" -o "$tmp/$1.png"
}
gradient='<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#e33" stop-opacity="0"/><stop offset="1" stop-color="#36f"/></linearGradient></defs>'
svg rgba "$gradient<rect width=\"37\" height=\"23\" fill=\"url(#g)\"/><circle cx=\"12\" cy=\"11\" r=\"7\" fill=\"#ffcc00\" fill-opacity=\"0.6\"/>"
svg rgb "$gradient<rect width=\"37\" height=\"23\" fill=\"#fff\"/><rect width=\"37\" height=\"23\" fill=\"url(#g)\"/>"
grey='<defs><linearGradient id="k" x1="0" x2="1"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs>'
svg grey "$grey<rect width=\"37\" height=\"23\" fill=\"url(#k)\"/>"
svg three "<rect width=\"37\" height=\"23\" fill=\"#2a6\"/><rect x=\"10\" width=\"10\" height=\"23\" fill=\"#fd0\"/><rect x=\"25\" width=\"12\" height=\"12\" fill=\"#fd0\" fill-opacity=\"0\"/>"
optipng -quiet -clobber -o1 -out rgba.png "$tmp/rgba.png"
optipng -quiet -clobber -o1 -out rgb.png "$tmp/rgb.png"
optipng -quiet -clobber -o1 -out grey.png "$tmp/grey.png"
optipng -quiet -clobber -o1 -out palette_2bit.png "$tmp/three.png"
pngquant --force --quality 40-90 --output palette_8bit.png "$tmp/rgba.png"
optipng -quiet -clobber -o1 -i1 -out interlaced_palette.png "$tmp/rgba.png"
optipng -quiet -clobber -o1 -nc -i1 -out interlaced.png "$tmp/rgba.png"
# Grey with alpha and 16 bits a channel, which the tools above do not write: rows of plain
# bytes behind filter type 0, compressed.
python3 - <<'PY'
import struct, zlib
def png(name, w, h, depth, kind, row):
    raw = b"".join(b"\0" + row(y) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    ihdr = struct.pack(">IIBBBBB", w, h, depth, kind, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(name, "wb").write(data)
png("grey_alpha.png", 37, 23, 8, 4, lambda y: bytes(v for x in range(37) for v in ((x * 7) % 256, (y * 11) % 256)))
png("rgba_16bit.png", 37, 23, 16, 6, lambda y: b"".join(struct.pack(">HHHH", x * 1771, y * 2849, (x * y * 97) % 65536, 65535 - x * 1000) for x in range(37)))
PY
