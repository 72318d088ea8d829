/* Preload module for the uploader's exit-order test. With KTVO_EXIT_DELAY_MS set,
 * every thread the program starts lingers that long after its own work is done
 * (after QThread::wait() has already returned to whoever waited for it, before
 * the thread's exit hooks run), and the process lingers three times as long at
 * the very end of exit(), so those hooks do run, after the exit-time cleanup of
 * every library and before the leak check. Without the variable it does nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

typedef int (*CreateFn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct Start {
    void* (*fn)(void*);
    void* arg;
};

static useconds_t s_delayUs;
static atomic_int s_delayed;

static void* delayedStart(void* p) {
    struct Start start = *(struct Start*)p;
    free(p);
    void* result = start.fn(start.arg);
    atomic_fetch_add(&s_delayed, 1);
    usleep(s_delayUs);
    return result;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*fn)(void*), void* arg) {
    static CreateFn next;
    if (!next) next = (CreateFn)dlsym(RTLD_NEXT, "pthread_create");
    struct Start* start = s_delayUs ? malloc(sizeof *start) : NULL;
    if (!start) return next(thread, attr, fn, arg);
    start->fn = fn;
    start->arg = arg;
    int rc = next(thread, attr, delayedStart, start);
    if (rc != 0) free(start);
    return rc;
}

static void lingerAtExit(void) {
    usleep(3 * s_delayUs);
    fprintf(stderr, "exit delay: %d threads delayed\n", atomic_load(&s_delayed));
}

__attribute__((constructor)) static void setUp(void) {
    const char* text = getenv("KTVO_EXIT_DELAY_MS");
    const long ms = text ? atol(text) : 0;
    if (ms <= 0 || ms > 10000) return;
    s_delayUs = (useconds_t)(ms * 1000);
    /* Registered before any library of the program registers its own handler,
     * so it runs after all of them. */
    atexit(lingerAtExit);
}
