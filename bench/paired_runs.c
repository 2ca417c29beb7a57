/* Runs two programs in turn, ROUNDS times, each with standard input from
 * INPUT and standard output and error to /dev/null, the order turning each
 * round (after one round not counted, which warms the caches); prints one
 * line a round: the wall times of the first and the second program, in
 * microseconds, from fork to the end of wait.
 *
 *   paired_runs ROUNDS INPUT PROGRAM_A PROGRAM_B */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static long long run_once(const char* program, const char* input) {
    const long long start = now_us();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execl(program, program, (char*)NULL);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 127) {
        fprintf(stderr, "paired_runs: %s did not run\n", program);
        exit(2);
    }
    return now_us() - start;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: paired_runs ROUNDS INPUT PROGRAM_A PROGRAM_B\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    for (int round = 0; round <= rounds; ++round) {
        long long a = 0;
        long long b = 0;
        if (round % 2 == 0) {
            a = run_once(argv[3], argv[2]);
            b = run_once(argv[4], argv[2]);
        } else {
            b = run_once(argv[4], argv[2]);
            a = run_once(argv[3], argv[2]);
        }
        if (round > 0) {
            printf("%lld %lld\n", a, b);
        }
    }
    return 0;
}
