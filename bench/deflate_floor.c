/* links: z
 * The floor of writing a report's pages: the page content streams alone, each compressed with
 * zlib at level 1 (the level the PDF writer uses, one deflate state reset per stream, the output
 * buffer sized by deflateBound) and written to a file. The streams come as bench/lib/pdfstreams.py
 * writes them from a PDF: each a 4-byte little-endian length and its bytes, uncompressed.
 * Usage: deflate_floor STREAMS OUT */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: deflate_floor STREAMS OUT\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    FILE *out = fopen(argv[2], "wb");
    if (!in || !out) {
        perror("deflate_floor");
        return 1;
    }
    z_stream z;
    memset(&z, 0, sizeof z);
    if (deflateInit(&z, 1) != Z_OK)
        return 1;
    unsigned char *data = NULL, *packed = NULL;
    size_t data_room = 0, packed_room = 0, streams = 0, total = 0;
    unsigned char len[4];
    while (fread(len, 1, 4, in) == 4) {
        const size_t n = len[0] | (size_t)len[1] << 8 | (size_t)len[2] << 16 | (size_t)len[3] << 24;
        if (n > data_room) {
            data = realloc(data, n);
            data_room = n;
        }
        if (!data || fread(data, 1, n, in) != n) {
            fprintf(stderr, "deflate_floor: a stream is cut short\n");
            return 1;
        }
        deflateReset(&z);
        const size_t bound = deflateBound(&z, (uLong)n);
        if (bound > packed_room) {
            packed = realloc(packed, bound);
            packed_room = bound;
        }
        z.next_in = data;
        z.avail_in = (uInt)n;
        z.next_out = packed;
        z.avail_out = (uInt)bound;
        if (deflate(&z, Z_FINISH) != Z_STREAM_END)
            return 1;
        const size_t m = bound - z.avail_out;
        if (fwrite(packed, 1, m, out) != m)
            return 1;
        ++streams;
        total += n;
    }
    deflateEnd(&z);
    if (fclose(out) != 0)
        return 1;
    printf("%zu streams, %zu bytes\n", streams, total);
    return 0;
}
