#pragma once
// CaixaDoLeitor: the mesh-reading helper started under bubblewrap (bwrap), in a view of the file
// system made of the system's libraries, its own executable and the folders of the files it may
// read, all read-only, and nothing else (no /tmp, no /proc, no /dev), in namespaces of its own
// (no network), with no capability, in a session of its own, killed with its parent. usavel
// tells where a working bwrap is: found on PATH and tried once per process (user namespaces may
// be refused here); none when LUMIVAR_SEM_BWRAP is set to anything but 0 or empty. argumentos
// is bwrap's command line for running `executavel arquivo`, each of `visiveis` (folders or
// files; those missing are left out) shown.
// bwrap ends with the helper's exit status, or with 128 plus the signal that killed it: sinal
// tells that signal (0 for an exit of the helper's own).
#include <optional>
#include <string>
#include <vector>

class CaixaDoLeitor {
  public:
    static std::optional<std::string> usavel();
    static std::vector<std::string> argumentos(const std::string& bwrap,
                                               const std::string& executavel,
                                               const std::string& arquivo,
                                               const std::vector<std::string>& visiveis);
    static int sinal(int estadoDeSaida) { return estadoDeSaida > 128 ? estadoDeSaida - 128 : 0; }
};
