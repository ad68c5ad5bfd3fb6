"""Writes a PNG again with its pixel data deflated as tightly as zlib goes, keeping only the
chunks that say what the pixels are: the same picture, texel for texel, in fewer bytes for the
page to download.

    python3 repack_png.py IN OUT
"""
import struct
import sys
import zlib

# The chunks that change what the decoder gives; the rest (background colour, text, times) go.
KEEP = {b'IHDR', b'PLTE', b'tRNS', b'gAMA', b'cHRM', b'sRGB', b'iCCP', b'sBIT'}


def chunk(kind, body):
    return (struct.pack('>I', len(body)) + kind + body +
            struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))


def main(source, target):
    data = open(source, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{source}: not a PNG file')
    kept, idat, at = [], b'', 8
    while at < len(data):
        length, = struct.unpack('>I', data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IDAT':
            idat += body
        elif kind in KEEP:
            kept.append(chunk(kind, body))
    # The rows keep the filters they were written with; only the deflating changes.
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    packed = packer.compress(zlib.decompress(idat)) + packer.flush()
    out = data[:8] + b''.join(kept) + chunk(b'IDAT', packed) + chunk(b'IEND', b'')
    # A picture already packed tighter stays as it was.
    open(target, 'wb').write(out if len(out) < len(data) else data)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
