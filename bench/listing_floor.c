/* The floor of a listing: reads the current directory with getdents64 and
 * writes, for every entry whose name does not begin with ".", as many bytes
 * as drivelist writes for a file (12 characters, CR LF), made of the first
 * bytes of the host name without any short name made. What no listing of
 * the directory can do without: the kernel's reading and writing, and one
 * pass over the records. bench/drives_bench.sh builds and runs it.
 *
 *   cc -O2 -o listing_floor bench/listing_floor.c && cd DIR && listing_floor >/dev/null
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <unistd.h>

enum { read_size = 64 * 1024, line = 14, out_size = 64 * 1024 };

static char records[read_size];
static char out[out_size];
static size_t used;

static int flush(void) {
    size_t done = 0;
    while (done < used) {
        const ssize_t n = write(STDOUT_FILENO, out + done, used - done);
        if (n <= 0) {
            return -1;
        }
        done += (size_t)n;
    }
    used = 0;
    return 0;
}

int main(void) {
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 2;
    }
    for (;;) {
        const ssize_t got = getdents64(fd, records, sizeof records);
        if (got < 0) {
            return 2;
        }
        if (got == 0) {
            break;
        }
        for (size_t at = 0; at < (size_t)got;) {
            const struct dirent64* entry = (const struct dirent64*)(records + at);
            at += entry->d_reclen;
            if (entry->d_name[0] == '.') {
                continue;
            }
            if (used + line > sizeof out && flush() != 0) {
                return 2;
            }
            /* The name's first 12 bytes, blank-padded: no rule applied. */
            char* to = out + used;
            memset(to, ' ', 12);
            const size_t length = strnlen(entry->d_name, 12);
            memcpy(to, entry->d_name, length);
            to[12] = '\r';
            to[13] = '\n';
            used += line;
        }
    }
    return flush() == 0 ? 0 : 2;
}
