#include "filewriters.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace KtVoReportPlatform {

namespace {

bool isNumber(const char* name) {
    if (!*name) return false;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Access mode of an open descriptor, from the octal "flags:" line of its fdinfo.
bool openedForWriting(const std::string& fdinfoPath) {
    FILE* f = std::fopen(fdinfoPath.c_str(), "re");
    if (!f) return false;
    char line[256];
    bool writing = false;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "flags:", 6) == 0) {
            const unsigned long flags = std::strtoul(line + 6, nullptr, 8);
            const unsigned long mode = flags & O_ACCMODE;
            writing = mode == O_WRONLY || mode == O_RDWR;
            break;
        }
    }
    std::fclose(f);
    return writing;
}

}  // namespace

bool isOpenForWriting(const QString& path) {
    struct stat target;
    if (::stat(QFile::encodeName(path).constData(), &target) != 0) return false;
    const uid_t me = ::getuid();

    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (!found) {
        const dirent* process = ::readdir(proc);
        if (!process) break;
        if (!isNumber(process->d_name)) continue;
        const std::string base = std::string("/proc/") + process->d_name;
        struct stat owner;
        if (::stat(base.c_str(), &owner) != 0 || owner.st_uid != me) continue;
        DIR* fds = ::opendir((base + "/fd").c_str());
        if (!fds) continue;
        while (const dirent* fd = ::readdir(fds)) {
            if (!isNumber(fd->d_name)) continue;
            struct stat open;
            if (::stat((base + "/fd/" + fd->d_name).c_str(), &open) != 0) continue;
            if (open.st_dev != target.st_dev || open.st_ino != target.st_ino) continue;
            if (openedForWriting(base + "/fdinfo/" + fd->d_name)) {
                found = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return found;
}

}  // namespace KtVoReportPlatform
