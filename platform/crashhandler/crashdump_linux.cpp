/*
 * Turns a CrashRecord into a text dump file, using static tables, stack buffers and direct system
 * calls. writeCrashDump drives it: it reads the memory map, walks the crashed stack with
 * stackBoundsFor as the source of stack limits, then sends each section through one Out. The
 * mapping table and the stack mapping are shared, unlocked globals, so two dumps must not run at
 * once. The map has to be read before the backtrace, module and build-id sections, which all look
 * into it.
 */
#include "crashdump_linux.h"

#include "crashmodules_linux.h"
#include "crashstack_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace KtVoPlatform {
namespace Internal {

namespace {

// Buffered writer over a file descriptor; remembers the first failure.
class Out {
public:
    explicit Out(int fd) : m_fd(fd) {}
    ~Out() { flush(); }
    bool ok() const { return m_ok; }

    // The appending methods return the writer so that calls can be chained; failures are not
    // reported per call but gathered in ok().
    Out& str(const char* s) {
        while (*s) put(*s++);
        return *this;
    }
    // Stops at n characters or at a zero, whichever comes first, so s need not be terminated.
    Out& strn(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n && s[i]; ++i) put(s[i]);
        return *this;
    }
    // Digits come out lowest first and are then written backwards. The magnitude is computed in
    // unsigned arithmetic because negating the smallest long long would overflow.
    Out& dec(long long v) {
        char tmp[24];
        int n = 0;
        unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0) put('-');
        while (n) put(tmp[--n]);
        return *this;
    }
    // Pads with zeros to minDigits: hex(0x1f, 4) gives "0x001f". minDigits must not exceed the
    // size of tmp, which is 16 on a 64-bit build.
    Out& hex(std::uintptr_t v, int minDigits = 1) {
        static const char digits[] = "0123456789abcdef";
        char tmp[2 * sizeof(v)];
        int n = 0;
        do {
            tmp[n++] = digits[v & 0xf];
            v >>= 4;
        } while (v || n < minDigits);
        put('0');
        put('x');
        while (n) put(tmp[--n]);
        return *this;
    }
    void flush() {
        std::size_t done = 0;
        // A write may take only part of the buffer, so the loop goes on from done. After a failure
        // m_ok stays false and later flushes write nothing.
        while (m_ok && done < m_used) {
            const ssize_t n = ::write(m_fd, m_buf + done, m_used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                m_ok = false;
            else
                done += std::size_t(n);
        }
        // Emptied even after a failure, so put() always finds room and callers can carry on
        // without testing each step.
        m_used = 0;
    }

private:
    void put(char c) {
        if (m_used == sizeof(m_buf)) flush();
        m_buf[m_used++] = c;
    }
    int m_fd;
    bool m_ok = true;
    std::size_t m_used = 0;
    char m_buf[4096];
};

// One file-backed mapping of /proc/self/maps.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::uintptr_t offset = 0;
    char perms[5] = {0};
    char path[256] = {0};
};

// File-backed mappings beyond this number are not recorded, and so are missing from the backtrace
// lookup, the modules and the build ids.
constexpr int kMaxMappings = 2048;
// Static, so the handler thread's stack stays small; only one dump is ever written.
Mapping g_mappings[kMaxMappings];
int g_mappingCount = 0;
// Kept apart from the table because a stack is usually not file-backed and would not be listed
// there. Valid only while g_haveStack is true.
Mapping g_stackMapping;
bool g_haveStack = false;

// Reads lowercase hex digits without a prefix and leaves p on the first character that is not one.
// False when there was no digit at all.
bool parseHex(const char*& p, std::uintptr_t* out) {
    std::uintptr_t v = 0;
    bool any = false;
    for (;; ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = (v << 4) | std::uintptr_t(d);
        any = true;
    }
    *out = v;
    return any;
}

// "start-end perms offset dev inode   path"
bool parseMapsLine(const char* line, Mapping* m) {
    const char* p = line;
    if (!parseHex(p, &m->start) || *p++ != '-' || !parseHex(p, &m->end) || *p++ != ' ')
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!*p) return false;
        m->perms[i] = *p++;
    }
    m->perms[4] = 0;
    if (*p++ != ' ' || !parseHex(p, &m->offset)) return false;
    for (int field = 0; field < 2; ++field) {  // dev, inode
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;
    }
    while (*p == ' ') ++p;
    std::size_t n = 0;
    while (p[n] && n + 1 < sizeof(m->path)) {
        m->path[n] = p[n];
        ++n;
    }
    m->path[n] = 0;
    return true;
}

// Reads /proc/self/maps: file-backed mappings into the table, and the mapping
// that holds the crashed thread's stack pointer.
void readMappings(std::uintptr_t stackPointer) {
    g_mappingCount = 0;
    g_haveStack = false;
    // If the file cannot be opened, the table stays empty and there are no stack bounds; the dump
    // is still written, with less in it.
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char chunk[4096];
    char line[512];
    std::size_t lineLen = 0;
    bool overlong = false;
    // Handles one complete line and resets the line state. A line too long for the buffer is
    // dropped whole, as its path would be incomplete.
    auto finishLine = [&]() {
        line[lineLen] = 0;
        Mapping m;
        if (!overlong && parseMapsLine(line, &m)) {
            // The end address is exclusive. A stack mapping without read permission does not count
            // as a usable stack.
            if (stackPointer >= m.start && stackPointer < m.end) {
                g_stackMapping = m;
                g_haveStack = m.perms[0] == 'r';
            }
            // Only absolute paths are kept, which leaves out anonymous memory and entries such as
            // "[heap]" or "[stack]".
            if (m.path[0] == '/' && g_mappingCount < kMaxMappings) g_mappings[g_mappingCount++] = m;
        }
        lineLen = 0;
        overlong = false;
    };
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A line may span two reads, so line, lineLen and overlong carry over from one chunk to
        // the next.
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n')
                finishLine();
            else if (lineLen + 1 < sizeof(line))
                line[lineLen++] = chunk[i];
            else
                overlong = true;
        }
    }
    if (lineLen) finishLine();
    ::close(fd);
}

// Null when no recorded mapping holds the address, for instance for code in anonymous memory; the
// frame is then printed without a module.
const Mapping* mappingFor(std::uintptr_t address) {
    for (int i = 0; i < g_mappingCount; ++i)
        if (address >= g_mappings[i].start && address < g_mappings[i].end) return &g_mappings[i];
    return nullptr;
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// Values are padded to 16 digits so that the columns line up. The general registers come from the
// saved signal context, not from the thread running this code.
void writeRegisters(Out& out, const CrashRecord& r) {
    out.str("registers:\n");
    if (!r.haveContext) {
        out.str("  unavailable\n");
        return;
    }
#if defined(__x86_64__)
    struct Reg {
        const char* name;
        int index;
    };
    static const Reg regs[] = {{"rax", REG_RAX}, {"rbx", REG_RBX},       {"rcx", REG_RCX},
                               {"rdx", REG_RDX}, {"rsi", REG_RSI},       {"rdi", REG_RDI},
                               {"rbp", REG_RBP}, {"rsp", REG_RSP},       {"r8", REG_R8},
                               {"r9", REG_R9},   {"r10", REG_R10},       {"r11", REG_R11},
                               {"r12", REG_R12}, {"r13", REG_R13},       {"r14", REG_R14},
                               {"r15", REG_R15}, {"rip", REG_RIP},       {"eflags", REG_EFL},
                               {"err", REG_ERR}, {"trapno", REG_TRAPNO}, {"cr2", REG_CR2}};
    for (const Reg& reg : regs)
        out.str("  ")
            .str(reg.name)
            .str(" ")
            .hex(std::uintptr_t(r.context.uc_mcontext.gregs[reg.index]), 16)
            .str("\n");
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        out.str("  x")
            .dec(i)
            .str(" ")
            .hex(std::uintptr_t(r.context.uc_mcontext.regs[i]), 16)
            .str("\n");
    out.str("  sp ").hex(std::uintptr_t(r.context.uc_mcontext.sp), 16).str("\n");
    out.str("  pc ").hex(std::uintptr_t(r.context.uc_mcontext.pc), 16).str("\n");
    out.str("  pstate ").hex(std::uintptr_t(r.context.uc_mcontext.pstate), 16).str("\n");
#else
    out.str("  unavailable\n");
#endif
}

// "/proc/self/task/<tid>/<file>" without snprintf's locale machinery.
void taskFilePath(char (&path)[64], long tid, const char* file) {
    const char* prefix = "/proc/self/task/";
    std::size_t n = 0;
    while (prefix[n]) {
        path[n] = prefix[n];
        ++n;
    }
    char digits[24];
    int d = 0;
    unsigned long v = tid > 0 ? (unsigned long)tid : 0;
    do {
        digits[d++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (d) path[n++] = digits[--d];
    path[n++] = '/';
    for (std::size_t i = 0; file[i] && n + 1 < sizeof(path); ++i) path[n++] = file[i];
    path[n] = 0;
}

// Reads at most size - 1 bytes and ends them with a zero; the length read.
std::size_t readSmallFile(const char* path, char* buf, std::size_t size) {
    buf[0] = 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t got = 0;
    while (got + 1 < size) {
        const ssize_t n = ::read(fd, buf + got, size - 1 - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    buf[got] = 0;
    return got;
}

// The name is read from the kernel by id, since this runs on another thread than the crashed one.
// If it cannot be read, the line is written with an empty name.
void writeThreadName(Out& out, pid_t tid) {
    char path[64];
    taskFilePath(path, tid, "comm");
    char name[64];
    readSmallFile(path, name, sizeof(name));
    for (char& c : name)
        if (c == '\n') c = 0;
    out.str("thread_name: ").str(name).str("\n");
}

// One line per thread of the process: id, state and name, from
// "/proc/self/task/<tid>/stat" ("<tid> (<name>) <state> ..."; the name may
// hold spaces and parentheses, so it ends at the last ')'). The directory is
// read with getdents64: opendir() would allocate.
void writeThreads(Out& out) {
    out.str("threads:\n");
    const int dir = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char entries[4096];
    for (;;) {
        // One call returns several packed records of varying length; 0 means the end of the
        // directory.
        const long n = ::syscall(SYS_getdents64, dir, entries, sizeof(entries));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (long pos = 0; pos < n;) {
            // Mirrors the kernel's linux_dirent64 record; name really extends past its one
            // declared character, up to reclen.
            struct Entry {
                unsigned long long ino;
                long long off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const Entry* e = reinterpret_cast<const Entry*>(entries + pos);
            // A zero length would keep pos in place and the loop would never end. pos is moved on
            // before any continue below for the same reason.
            if (e->reclen == 0) break;
            pos += e->reclen;
            long tid = 0;
            const char* d = e->name;
            // The limit keeps tid from overflowing. A longer number leaves a digit under d, and
            // the next test then skips the entry.
            for (; *d >= '0' && *d <= '9' && tid < 100000000; ++d) tid = tid * 10 + (*d - '0');
            if (*d || !tid) continue;  // "." and ".."
            char path[64];
            taskFilePath(path, tid, "stat");
            char stat[256];
            const std::size_t len = readSmallFile(path, stat, sizeof(stat));
            const char* open = nullptr;
            const char* close = nullptr;
            // For "42 (my (x) app) S 1" open is the first '(' and close the last ')', so the line
            // written is "  42 S my (x) app".
            for (std::size_t i = 0; i < len; ++i) {
                if (stat[i] == '(' && !open) open = stat + i;
                if (stat[i] == ')') close = stat + i;
            }
            out.str("  ").dec(tid).str(" ");
            if (open && close && close > open && close[1] == ' ' && close[2]) {
                out.strn(close + 2, 1).str(" ").strn(open + 1, std::size_t(close - open - 1));
            } else {
                out.str("? ");  // gone since the listing
            }
            out.str("\n");
        }
    }
    ::close(dir);
}

// Two hex digits per byte, high half first. A "-" stands for an unknown object or one without an
// id, so the column is never empty.
void writeBuildId(Out& out, const LoadedObject* object) {
    if (!object || !object->buildIdLength) {
        out.str("-");
        return;
    }
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < object->buildIdLength; ++i) {
        const char pair[2] = {digits[object->buildId[i] >> 4], digits[object->buildId[i] & 0xf]};
        out.strn(pair, 2);
    }
}

// The two texts that end in "#" are completed by the caller with the number of the first frame
// found by frame pointers.
const char* methodText(StackWalk::Method method) {
    switch (method) {
        case StackWalk::Tables:
            return "unwind tables";
        case StackWalk::TablesThenFramePointers:
            return "unwind tables, then frame pointers from #";
        case StackWalk::FramePointers:
            return "frame pointers from #";
        case StackWalk::None:
            break;
    }
    return "context only";
}

// Given to walkCrashedStack as its callback. Bounds already known are reused while sp lies within
// them; otherwise the maps are read again, which also rebuilds the mapping table. The two outputs
// mean something only when the result is true.
bool stackBoundsFor(std::uintptr_t sp, std::uintptr_t* low, std::uintptr_t* high) {
    if (!g_haveStack || sp < g_stackMapping.start || sp >= g_stackMapping.end) readMappings(sp);
    *low = g_stackMapping.start;
    *high = g_stackMapping.end;
    return g_haveStack;
}

}  // namespace

// This and the two functions below return 0 when there is no context or the processor is not one
// of the two handled.
std::uintptr_t instructionPointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(r.context.uc_mcontext.pc);
#else
    return 0;
#endif
}

std::uintptr_t stackPointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return std::uintptr_t(r.context.uc_mcontext.sp);
#else
    return 0;
#endif
}

std::uintptr_t framePointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.context.uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    // x29 is the frame pointer in the AArch64 calling convention.
    return std::uintptr_t(r.context.uc_mcontext.regs[29]);
#else
    return 0;
#endif
}

// Fills 16 bytes and prints them as a random (version 4) UUID: 32 digits, 4 dashes and the zero
// make up the 37 characters.
void makeDumpId(char out[37]) {
    unsigned char b[16];
    std::size_t got = 0;
    while (got < sizeof(b)) {
        // GRND_NONBLOCK keeps a crash from waiting for the random pool. Any error, an interruption
        // included, leads to the fallback, which overwrites all 16 bytes.
        const ssize_t n = ::getrandom(b + got, sizeof(b) - got, GRND_NONBLOCK);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    if (got < sizeof(b)) {
        // No entropy yet: time, pid and a counter still give a fresh name.
        struct timespec ts;
        ::clock_gettime(CLOCK_REALTIME, &ts);
        static unsigned counter = 0;
        unsigned long long mix[2] = {
            (unsigned long long)ts.tv_sec * 1000000007ULL ^ (unsigned long long)ts.tv_nsec,
            ((unsigned long long)::getpid() << 32) ^ ++counter};
        std::memcpy(b, mix, sizeof(b));
    }
    // Sets the UUID version and variant: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8 becomes
    // 0xbf.
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    static const char digits[] = "0123456789abcdef";
    int o = 0;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out[o++] = '-';
        out[o++] = digits[b[i] >> 4];
        out[o++] = digits[b[i] & 0xf];
    }
    out[o] = 0;
}

bool writeCrashDump(const char* folder, const char* dumpId, const CrashRecord& r) {
    char path[4200];
    const std::size_t folderLen = std::strlen(folder);
    const std::size_t idLen = std::strlen(dumpId);
    // The 6 covers the slash, the four characters of ".dmp" and the closing zero; the last memcpy
    // copies 5 bytes to include that zero.
    if (folderLen + idLen + 6 > sizeof(path)) return false;
    std::memcpy(path, folder, folderLen);
    path[folderLen] = '/';
    std::memcpy(path + folderLen + 1, dumpId, idLen);
    std::memcpy(path + folderLen + 1 + idLen, ".dmp", 5);

    // O_EXCL makes an existing file of that name an error, so an earlier dump is never
    // overwritten.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;

    // Comes before the walk so that stackBoundsFor can usually answer from the mapping found here.
    readMappings(stackPointer(r));
    // Static, like the mapping table: the handler thread's stack stays small.
    static StackWalk walk;
    walkCrashedStack(r, stackBoundsFor, &walk);

    bool ok;
    {
        // Out lives in its own block so that its destructor has run before fsync and close use the
        // descriptor.
        Out out(fd);
        out.str("KTVO-CRASH-DUMP 1\n");
        out.str("dump_id: ").str(dumpId).str("\n");
        out.str("time: ").dec(r.unixTime).str("\n");
        out.str("pid: ").dec(r.processId).str("\n");
        out.str("thread: ").dec(r.threadId).str("\n");
        writeThreadName(out, r.threadId);
        out.str("signal: ").dec(r.signalNumber).str(" ").str(signalName(r.signalNumber)).str("\n");
        out.str("code: ").dec(r.signalCode).str("\n");
        out.str("fault_address: ").hex(r.faultAddress).str("\n");
        writeRegisters(out, r);
        out.str("backtrace:\n");
        // The number printed is the depth stored in the frame, which need not equal its index in
        // the array.
        for (int i = 0; i < walk.count; ++i) {
            const StackFrame& f = walk.frames[i];
            out.str("  #").dec(f.depth).str(" ").hex(f.pc, 16);
            // A return address points after the call; look up the call itself.
            const std::uintptr_t probe = f.depth == 0 ? f.pc : f.pc - 1;
            if (const Mapping* m = mappingFor(probe))
                out.str(" ").str(m->path).str("+").hex(f.pc - m->start + m->offset);
            out.str("\n");
        }
        out.str("modules:\n");
        for (int i = 0; i < g_mappingCount; ++i) {
            const Mapping& m = g_mappings[i];
            // perms reads like "r-xp", so index 2 is the execute flag; data mappings are left out.
            if (m.perms[2] != 'x') continue;
            out.str("  ")
                .hex(m.start, 16)
                .str("-")
                .hex(m.end, 16)
                .str(" ")
                .hex(m.offset)
                .str(" ")
                .str(m.path)
                .str("\n");
        }
        // Later additions: readers of the first format stop at what they know.
        out.str("version: 2\n");
        out.str("unwinder: ").str(methodText(walk.method));
        // Completes the text from methodText, as in "frame pointers from #3". A negative value
        // means that no frame number applies.
        if (walk.framePointersFrom >= 0) out.dec(walk.framePointersFrom);
        out.str("\n");
        out.str("frames: ").dec(walk.depth).str("\n");
        out.str("build_ids:\n");
        // Uses the same filter and order as the modules section and repeats the address range, so
        // the two lists can be matched line by line.
        for (int i = 0; i < g_mappingCount; ++i) {
            const Mapping& m = g_mappings[i];
            if (m.perms[2] != 'x') continue;
            out.str("  ").hex(m.start, 16).str("-").hex(m.end, 16).str(" ");
            writeBuildId(out, loadedObjectOverlapping(m.start, m.end));
            out.str(" ").str(m.path).str("\n");
        }
        writeThreads(out);
        // Written last, so a dump without this line was cut short.
        out.str("end\n");
        // Flushed by hand because ok() must be read after the last bytes are written; leaving it
        // to the destructor would lose a failure there.
        out.flush();
        ok = out.ok();
    }
    // EINVAL means the descriptor does not support syncing, which does not make the dump
    // incomplete. Other errors, and a failing close, count as a failed write.
    if (::fsync(fd) != 0 && errno != EINVAL) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace Internal
}  // namespace KtVoPlatform
