/* The quietmeridian program: loads the game (quietmeridian-game.so, beside this
 * program) and runs its main.
 *
 * The game links two dozen shared libraries the graphics driver never uses
 * (the network's, the databases', the sound's and their own). Linked into the
 * program, they would sit in the process's global symbol scope, and the driver,
 * loaded when the window opens, would look each of its many thousand symbols up
 * through all of them first: some 10 ms of the launch. Loaded here with RTLD_LOCAL
 * they stay the game's own, and the driver's lookups search this program and
 * the C library only. Plain C: no C++ library in that scope either. */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char kModule[] = "quietmeridian-game.so";

int main(int argc, char** argv) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        perror("quietmeridian: /proc/self/exe");
        return 1;
    }
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    const size_t folder = slash ? (size_t)(slash - path + 1) : 0;
    if (folder + sizeof kModule > sizeof path) {
        fprintf(stderr, "quietmeridian: the program's folder name is too long\n");
        return 1;
    }
    memcpy(path + folder, kModule, sizeof kModule);
    void* game = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (!game) {
        fprintf(stderr, "quietmeridian: cannot load the game: %s\n", dlerror());
        return 1;
    }
    int (*gameMain)(int, char**) = (int (*)(int, char**))dlsym(game, "main");
    if (!gameMain) {
        fprintf(stderr, "quietmeridian: %s has no main: %s\n", path, dlerror());
        return 1;
    }
    return gameMain(argc, argv);
}
