#!/usr/bin/python3
# The page content streams of a PDF, inflated, for bench/deflate_floor: each as a 4-byte
# little-endian length and its bytes, in page order. Reads the PDFs the report engine writes
# (plain objects, no object streams); prints the count of pages.
# Usage: pdfstreams.py IN.pdf OUT
import re
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
objects = {}
# A stream's dictionary holds no other dictionary in these files: "<<" up to the first ">>".
for m in re.finditer(rb"(\d+) 0 obj\s*<<([^<>]*)>>\s*stream\r?\n", data):
    length = re.search(rb"/Length (\d+)", m.group(2))
    if length:
        start = m.end()
        body = data[start:start + int(length.group(1))]
        if b"/FlateDecode" in m.group(2):
            body = zlib.decompress(body)
        objects[int(m.group(1))] = body
contents = [int(n) for n in re.findall(rb"/Contents (\d+) 0 R", data)]
if not contents:
    sys.exit("no page contents in " + sys.argv[1])
with open(sys.argv[2], "wb") as out:
    for n in contents:
        out.write(struct.pack("<I", len(objects[n])))
        out.write(objects[n])
print(len(contents))
