/* The floor for loading and checking a list: a plain C program that reads a list file whole,
 * splits it into fields by the field rule (a field ends at "|", at CR with the byte after it, or
 * at the end; six fields a row), checks every amount by the amount syntax and adds the amounts
 * that read, in row order. It prints the record count and the total with two decimals, as
 * "listtool check" does.
 * Usage: c_floor FILE */
#include <math.h>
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

int main(int argc, char **argv)
{
    FILE *f;
    struct stat st;
    unsigned char *data;
    size_t size, pos = 0;
    long rows = 1;
    int field = 0;
    double total = 0, v;
    if (argc != 2 || !(f = fopen(argv[1], "rb")) || fstat(fileno(f), &st) != 0) {
        fprintf(stderr, "usage: c_floor FILE\n");
        return 2;
    }
    size = (size_t)st.st_size;
    data = malloc(size ? size : 1);
    if (!data || fread(data, 1, size, f) != size)
        return 1;
    fclose(f);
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
        if (field == 5 && read_amount(data + start, data + end, &v))
            total += v;
        if (pos >= size)
            break;
        if (++field == 6) {
            field = 0;
            ++rows;
        }
    }
    /* A last row that ends before its amount has an empty amount: a fault, nothing added. */
    printf("%ld %.2f\n", rows, total);
    free(data);
    return 0;
}
