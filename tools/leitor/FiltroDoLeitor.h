#pragma once
// instalaFiltroDoLeitor: the system calls that the mesh-reading helper may still make once its
// files are open (a seccomp allow-list, for this thread and every one it starts): reading and
// seeking the descriptors it has, writing to its standard output and error only, memory
// (mmap, brk, mprotect, ...), futexes, clocks, signals to itself and its end. Opening any file
// and making a socket fail with EACCES (so a reader that tries sees a missing file); any other
// call ends the process with SIGSYS. Sets no_new_privs first, as the kernel asks. Whether the
// filter is in place.
bool instalaFiltroDoLeitor();
