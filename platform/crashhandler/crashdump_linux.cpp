#include "crashdump_linux.h"

#include <fcntl.h>
#include <sys/random.h>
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

    Out& str(const char* s) {
        while (*s) put(*s++);
        return *this;
    }
    Out& strn(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n && s[i]; ++i) put(s[i]);
        return *this;
    }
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
        while (m_ok && done < m_used) {
            const ssize_t n = ::write(m_fd, m_buf + done, m_used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                m_ok = false;
            else
                done += std::size_t(n);
        }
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

constexpr int kMaxMappings = 2048;
// Static, so the handler thread's stack stays small; only one dump is ever written.
Mapping g_mappings[kMaxMappings];
int g_mappingCount = 0;
Mapping g_stackMapping;
bool g_haveStack = false;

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
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char chunk[4096];
    char line[512];
    std::size_t lineLen = 0;
    bool overlong = false;
    auto finishLine = [&]() {
        line[lineLen] = 0;
        Mapping m;
        if (!overlong && parseMapsLine(line, &m)) {
            if (stackPointer >= m.start && stackPointer < m.end) {
                g_stackMapping = m;
                g_haveStack = m.perms[0] == 'r';
            }
            if (m.path[0] == '/' && g_mappingCount < kMaxMappings) g_mappings[g_mappingCount++] = m;
        }
        lineLen = 0;
        overlong = false;
    };
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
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

const Mapping* mappingFor(std::uintptr_t address) {
    for (int i = 0; i < g_mappingCount; ++i)
        if (address >= g_mappings[i].start && address < g_mappings[i].end) return &g_mappings[i];
    return nullptr;
}

std::uintptr_t stackPointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.machine.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return std::uintptr_t(r.machine.sp);
#else
    return 0;
#endif
}

std::uintptr_t framePointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.machine.gregs[REG_RBP]);
#elif defined(__aarch64__)
    return std::uintptr_t(r.machine.regs[29]);
#else
    return 0;
#endif
}

// Follows the frame-pointer chain of the crashed thread, which waits inside
// its signal handler, so its stack is intact. Every read stays inside the
// stack mapping; without frame pointers the walk just ends early.
__attribute__((no_sanitize("address"))) int walkFrames(const CrashRecord& r, std::uintptr_t* frames,
                                                       int maxFrames) {
    int count = 0;
    const std::uintptr_t pc = instructionPointer(r);
    if (pc) frames[count++] = pc;
    if (!g_haveStack) return count;
    std::uintptr_t fp = framePointer(r);
    const std::uintptr_t lo = g_stackMapping.start;
    const std::uintptr_t hi = g_stackMapping.end;
    while (count < maxFrames && fp >= lo && fp + 2 * sizeof(std::uintptr_t) <= hi &&
           fp % sizeof(std::uintptr_t) == 0) {
        const volatile std::uintptr_t* slot = reinterpret_cast<const volatile std::uintptr_t*>(fp);
        const std::uintptr_t next = slot[0];
        const std::uintptr_t ret = slot[1];
        if (!ret) break;
        frames[count++] = ret;
        if (next <= fp) break;
        fp = next;
    }
    return count;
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
            .hex(std::uintptr_t(r.machine.gregs[reg.index]), 16)
            .str("\n");
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        out.str("  x").dec(i).str(" ").hex(std::uintptr_t(r.machine.regs[i]), 16).str("\n");
    out.str("  sp ").hex(std::uintptr_t(r.machine.sp), 16).str("\n");
    out.str("  pc ").hex(std::uintptr_t(r.machine.pc), 16).str("\n");
    out.str("  pstate ").hex(std::uintptr_t(r.machine.pstate), 16).str("\n");
#else
    out.str("  unavailable\n");
#endif
}

void writeThreadName(Out& out, pid_t tid) {
    char path[64];
    {
        // "/proc/self/task/<tid>/comm" without snprintf's locale machinery.
        const char* prefix = "/proc/self/task/";
        std::size_t n = 0;
        while (prefix[n]) {
            path[n] = prefix[n];
            ++n;
        }
        char digits[16];
        int d = 0;
        unsigned v = unsigned(tid);
        do {
            digits[d++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (d) path[n++] = digits[--d];
        const char* suffix = "/comm";
        for (std::size_t i = 0; suffix[i]; ++i) path[n++] = suffix[i];
        path[n] = 0;
    }
    char name[64] = {0};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t n = ::read(fd, name, sizeof(name) - 1);
        ::close(fd);
        if (n > 0) name[n] = 0;
        for (char& c : name)
            if (c == '\n') c = 0;
    }
    out.str("thread_name: ").str(name).str("\n");
}

}  // namespace

std::uintptr_t instructionPointer(const CrashRecord& r) {
    if (!r.haveContext) return 0;
#if defined(__x86_64__)
    return std::uintptr_t(r.machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(r.machine.pc);
#else
    return 0;
#endif
}

void makeDumpId(char out[37]) {
    unsigned char b[16];
    std::size_t got = 0;
    while (got < sizeof(b)) {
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
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    static const char digits[] = "0123456789abcdef";
    int o = 0;
    for (int i = 0; i < 16; ++i) {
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
    if (folderLen + idLen + 6 > sizeof(path)) return false;
    std::memcpy(path, folder, folderLen);
    path[folderLen] = '/';
    std::memcpy(path + folderLen + 1, dumpId, idLen);
    std::memcpy(path + folderLen + 1 + idLen, ".dmp", 5);

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;

    readMappings(stackPointer(r));
    static std::uintptr_t frames[64];
    const int frameCount = walkFrames(r, frames, 64);

    bool ok;
    {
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
        for (int i = 0; i < frameCount; ++i) {
            out.str("  #").dec(i).str(" ").hex(frames[i], 16);
            // A return address points after the call; look up the call itself.
            const std::uintptr_t probe = i == 0 ? frames[i] : frames[i] - 1;
            if (const Mapping* m = mappingFor(probe))
                out.str(" ").str(m->path).str("+").hex(frames[i] - m->start + m->offset);
            out.str("\n");
        }
        out.str("modules:\n");
        for (int i = 0; i < g_mappingCount; ++i) {
            const Mapping& m = g_mappings[i];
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
        out.str("end\n");
        out.flush();
        ok = out.ok();
    }
    if (::fsync(fd) != 0 && errno != EINVAL) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace Internal
}  // namespace KtVoPlatform
