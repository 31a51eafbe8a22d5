/* links: pthread
 * The floor for loading and checking a list on threads: c_floor's work (the file read whole, split
 * into fields by the field rule, every amount checked by the amount syntax and the ones that read
 * added) with the file cut into one part per thread at record ends. Each part's total is added in
 * part order. A part whose fields are not whole rows (a record with more or fewer than six fields
 * before a cut) makes the cut meaningless: then the whole file is done again on one thread. The
 * amounts that read are kept and added in row order at the end, as one thread adds them, so the
 * total is c_floor's to the last bit.
 * Prints the record count and the total with two decimals, as c_floor does.
 * Usage: c_floor_mt THREADS FILE */
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

/* 1 and the value in *out when the amount reads (the digits of amounts longer than the buffer
 * are cut: the benchmark's amounts are short). */
static int read_amount(const unsigned char *p, const unsigned char *end, double *out)
{
    char buf[512];
    size_t n = 0;
    int digits = 0;
    while (p < end && *p == ' ')
        ++p;
    if (p < end && (*p == '+' || *p == '-'))
        buf[n++] = (char)*p++;
    if (p == end)
        return 0;
    for (; p < end && is_digit(*p); ++p, digits = 1)
        if (n < sizeof buf - 1)
            buf[n++] = (char)*p;
    if (p < end && *p == '.')
        for (buf[n++] = '.', ++p; p < end && is_digit(*p); ++p, digits = 1)
            if (n < sizeof buf - 1)
                buf[n++] = (char)*p;
    if (p < end && (*p == 'e' || *p == 'E')) {
        int exp_digits = 0;
        buf[n++] = 'e';
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            buf[n++] = (char)*p++;
        for (; p < end && is_digit(*p); ++p, exp_digits = 1)
            if (n < sizeof buf - 1)
                buf[n++] = (char)*p;
        if (!exp_digits)
            return 0;
    }
    if (p != end)
        return 0;
    if (!digits) {
        *out = buf[0] == '-' ? -0.0 : 0.0;
        return 1;
    }
    buf[n] = '\0';
    *out = strtod(buf, NULL);
    return isfinite(*out);
}

struct part
{
    const unsigned char *data;
    size_t begin, end; /* bytes of the part; end is the file's size for the last one */
    size_t size; /* of the whole file */
    long fields; /* fields that ended inside the part */
    double *amounts; /* that read, of the fields counted as a row's sixth from begin */
    size_t count, room;
    pthread_t thread;
};

/* Splits [begin, end) into fields counted from field 0 at begin. */
static void *walk(void *arg)
{
    struct part *p = arg;
    size_t pos = p->begin;
    int field = 0;
    double v;
    p->fields = 0;
    p->count = 0;
    while (pos < p->end) {
        size_t start = pos, stop = pos;
        while (stop < p->size && p->data[stop] != '|' && p->data[stop] != '\r')
            ++stop;
        if (stop == p->size) {
            pos = p->size;
        } else {
            pos = stop + 1;
            if (p->data[stop] == '\r' && pos < p->size)
                ++pos;
        }
        if (field == 5 && read_amount(p->data + start, p->data + stop, &v)) {
            if (p->count == p->room) {
                p->room = p->room ? 2 * p->room : 4096;
                p->amounts = realloc(p->amounts, p->room * sizeof *p->amounts);
                if (!p->amounts)
                    exit(1);
            }
            p->amounts[p->count++] = v;
        }
        ++p->fields;
        if (++field == 6)
            field = 0;
    }
    return NULL;
}

/* After the CR (and the byte after it) at or after from; size when there is none. */
static size_t next_record(const unsigned char *data, size_t size, size_t from)
{
    const unsigned char *cr = memchr(data + from, '\r', size - from);
    if (!cr)
        return size;
    size_t at = (size_t)(cr - data) + 1;
    return at < size ? at + 1 : size;
}

int main(int argc, char **argv)
{
    FILE *f;
    struct stat st;
    unsigned char *data;
    size_t size;
    int threads, i, whole = 1;
    long fields = 0;
    double total = 0;
    if (argc != 3 || (threads = atoi(argv[1])) < 1 || !(f = fopen(argv[2], "rb"))
        || fstat(fileno(f), &st) != 0) {
        fprintf(stderr, "usage: c_floor_mt THREADS FILE\n");
        return 2;
    }
    size = (size_t)st.st_size;
    data = malloc(size ? size : 1);
    if (!data || fread(data, 1, size, f) != size)
        return 1;
    fclose(f);
    struct part *parts = calloc((size_t)threads, sizeof *parts);
    size_t at = 0;
    for (i = 0; i < threads; ++i) {
        parts[i].data = data;
        parts[i].size = size;
        parts[i].begin = at;
        at = i + 1 == threads ? size : next_record(data, size, size / (size_t)threads * (size_t)(i + 1));
        if (at < parts[i].begin)
            at = parts[i].begin;
        parts[i].end = at;
        pthread_create(&parts[i].thread, NULL, walk, &parts[i]);
    }
    for (i = 0; i < threads; ++i) {
        pthread_join(parts[i].thread, NULL);
        if (i + 1 < threads && parts[i].fields % 6)
            whole = 0;
    }
    if (whole) {
        for (i = 0; i < threads; ++i) {
            fields += parts[i].fields;
            for (size_t k = 0; k < parts[i].count; ++k)
                total += parts[i].amounts[k];
        }
    } else {
        struct part all = { data, 0, size, size, 0, NULL, 0, 0, 0 };
        walk(&all);
        fields = all.fields;
        for (size_t k = 0; k < all.count; ++k)
            total += all.amounts[k];
        free(all.amounts);
    }
    for (i = 0; i < threads; ++i)
        free(parts[i].amounts);
    /* As c_floor: a row for every six fields begun, and one even for an empty file. */
    long rows = fields == 0 ? 1 : (fields + 5) / 6;
    printf("%ld %.2f\n", rows, total);
    free(parts);
    free(data);
    return 0;
}
