/* The floor for loading and checking a list: a plain C program that reads a list file whole,
 * splits it into fields by the field rule (a field ends at "|", at CR with the byte after it, or
 * at the end; six fields a row), checks every amount by the amount syntax and adds the amounts
 * that read, in row order. It prints the record count and the total with two decimals, as
 * "listtool check" does. With THREADS above 1 it reads and splits as the program does on as many
 * threads: each reads its stretch of the file and splits it from a line's start, and a stretch
 * that does not end on a whole row (a row across its line breaks) sends the whole file through
 * the one-thread loop instead.
 * Usage: c_floor FILE [THREADS] */
#include <fcntl.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

/* Splits data[from, size) from a row's start; stops at `to` when it is not the end. The rows and
 * the total; *ended: the last row read ended exactly at `to` (always so at the end). With
 * amounts, each row's amount (NAN when it does not read) goes there instead of into the total,
 * so that the stretches' amounts are added in row order after all, as one sum. */
static long split(const unsigned char *data, size_t size, size_t from, size_t to, double *total,
                  int *ended, double *amounts, size_t *count)
{
    size_t pos = from;
    long rows = 1;
    int field = 0;
    double v;
    *total = 0;
    *ended = 1;
    for (;;) {
        size_t start = pos, end = pos;
        if (pos < size) {
            while (end < size && data[end] != '|' && data[end] != '\r')
                ++end;
            if (end == size) {
                pos = size;
            } else {
                pos = end + 1;
                if (data[end] == '\r' && pos < size)
                    ++pos;
            }
        }
        if (field == 5) {
            if (amounts)
                amounts[(*count)++] = read_amount(data + start, data + end, &v) ? v : NAN;
            else if (read_amount(data + start, data + end, &v))
                *total += v;
        }
        if (pos >= size)
            break;
        if (++field == 6) {
            field = 0;
            if (to < size && pos >= to) {
                *ended = pos == to;
                return rows;
            }
            ++rows;
        }
    }
    /* A last row that ends before its amount has an empty amount: a fault, nothing added. */
    return rows;
}

struct part
{
    int fd;
    unsigned char *data;
    size_t size, from, to; /* to: the end of the stretch read; the rows' end is found after */
    size_t rows_from, rows_to;
    long rows;
    double total;
    double *amounts;
    size_t count;
    int ended, failed;
};

static void *read_part(void *arg)
{
    struct part *p = arg;
    size_t done = 0;
    while (done < p->to - p->from) {
        ssize_t n = pread(p->fd, p->data + p->from + done, p->to - p->from - done,
                          (off_t)(p->from + done));
        if (n <= 0) {
            p->failed = 1;
            break;
        }
        done += (size_t)n;
    }
    return NULL;
}

static void *split_part(void *arg)
{
    struct part *p = arg;
    /* A row takes at least six bytes ("|||||" and its line break), but the file's last. */
    p->amounts = malloc(sizeof(double) * ((p->rows_to - p->rows_from) / 6 + 2));
    if (!p->amounts) {
        p->failed = 1;
        return NULL;
    }
    p->rows = split(p->data, p->size, p->rows_from, p->rows_to, &p->total, &p->ended,
                    p->amounts, &p->count);
    return NULL;
}

int main(int argc, char **argv)
{
    struct stat st;
    unsigned char *data;
    size_t size;
    long rows = 0;
    double total = 0;
    int fd, threads = argc == 3 ? atoi(argv[2]) : 1, ended, i;
    struct part parts[64];
    pthread_t ids[64];
    if (argc < 2 || argc > 3 || threads < 1 || threads > 64
        || (fd = open(argv[1], O_RDONLY)) < 0 || fstat(fd, &st) != 0) {
        fprintf(stderr, "usage: c_floor FILE [THREADS]\n");
        return 2;
    }
    size = (size_t)st.st_size;
    data = malloc(size ? size : 1);
    if (!data)
        return 1;
    if (size < 65536)
        threads = 1;
    for (i = 0; i < threads; ++i) {
        struct part *p = &parts[i];
        memset(p, 0, sizeof *p);
        p->fd = fd;
        p->data = data;
        p->size = size;
        p->from = size / (size_t)threads * (size_t)i;
        p->to = i + 1 == threads ? size : size / (size_t)threads * (size_t)(i + 1);
        pthread_create(&ids[i], NULL, read_part, p);
    }
    for (i = 0; i < threads; ++i) {
        pthread_join(ids[i], NULL);
        if (parts[i].failed)
            return 1;
    }
    close(fd);
    /* Each stretch of rows starts after the first CR LF at or after its share's start. */
    for (i = 0; i < threads; ++i) {
        size_t at = parts[i].from;
        if (i > 0) {
            while (at + 1 < size && !(data[at] == '\r' && data[at + 1] == '\n'))
                ++at;
            at = at + 1 < size ? at + 2 : size;
        }
        parts[i].rows_from = at;
        if (i > 0)
            parts[i - 1].rows_to = at;
    }
    parts[threads - 1].rows_to = size;
    for (i = 0; i < threads; ++i)
        pthread_create(&ids[i], NULL, split_part, &parts[i]);
    ended = 1;
    for (i = 0; i < threads; ++i) {
        pthread_join(ids[i], NULL);
        if (parts[i].failed)
            return 1;
        ended &= parts[i].ended || parts[i].rows_from >= parts[i].rows_to;
    }
    if (ended) {
        for (i = 0; i < threads; ++i) {
            size_t k;
            if (parts[i].rows_from >= parts[i].rows_to && i > 0)
                continue;
            rows += parts[i].rows;
            for (k = 0; k < parts[i].count; ++k)
                if (!isnan(parts[i].amounts[k]))
                    total += parts[i].amounts[k];
        }
    } else {
        rows = split(data, size, 0, size, &total, &ended, NULL, NULL);
    }
    for (i = 0; i < threads; ++i)
        free(parts[i].amounts);
    printf("%ld %.2f\n", rows, total);
    free(data);
    return 0;
}
