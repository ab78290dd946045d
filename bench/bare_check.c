/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The yardstick for `brindlewick-cli check GAME/CC4.EXE`: a C program making the system calls that
   check makes, and nothing else. It asks whether its input is a terminal, reads the four table blocks
   of the executable, lists the Maps folder and reads the first 325 bytes of every map file in it. Each
   file is opened as check opens it: without waiting on a FIFO, and refused unless it is a regular file.
   Usage: bare_check GAME_FOLDER */

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static const struct {
    long offset, size;
} kBlocks[] = {{1147264, 1204}, {1148480, 2268}, {1153780, 7396}, {1200968, 344}};

static int OpenRegular(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return fd;
}

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    char path[4096];
    unsigned char buffer[8192];
    (void)isatty(0);
    snprintf(path, sizeof path, "%s/CC4.EXE", argv[1]);
    int fd = OpenRegular(path);
    if (fd < 0) return 2;
    for (unsigned i = 0; i < sizeof kBlocks / sizeof kBlocks[0]; ++i) {
        if (pread(fd, buffer, (size_t)kBlocks[i].size, kBlocks[i].offset) != kBlocks[i].size) return 2;
    }
    close(fd);
    const int folder = snprintf(path, sizeof path, "%s/Maps/", argv[1]);
    DIR* dir = opendir(path);
    if (dir == NULL) return 2;
    const struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
        const size_t n = strlen(entry->d_name);
        if (n <= 4 || strcasecmp(entry->d_name + n - 4, ".btd") != 0) continue;
        snprintf(path + folder, sizeof path - (size_t)folder, "%s", entry->d_name);
        fd = OpenRegular(path);
        if (fd < 0 || pread(fd, buffer, 325, 0) != 325) return 2;
        close(fd);
    }
    closedir(dir);
    return 0;
}
