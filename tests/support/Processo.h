#pragma once
// noFilho: runs a piece of a test in a forked child process, for what must not touch the test
// process itself (a resource limit, another user). The child ends with what the function gives;
// the result is that exit status, or -N when the child was killed by signal N.
#include <functional>

int noFilho(const std::function<int()>& corpo);

// The uid and gid of the user "nobody", or -1 when the system has none.
struct Usuario {
    int uid = -1;
    int gid = -1;
};
Usuario usuarioSemPrivilegios();
