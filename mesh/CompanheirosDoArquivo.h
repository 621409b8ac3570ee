#pragma once
// companheirosDoArquivo: the files that a mesh file names beside it and that its reader will
// open, found before the reading so that the helper may open them while it still opens files:
// the material libraries of an .obj ("mtllib" lines) and the buffers of a .gltf or .glb ("uri"
// strings other than data URIs, in the first megabytes of the file). Paths relative to the
// mesh's folder. A name that is found but is no file is left out when the files are opened;
// a file it misses is one that the reader then does not find. Other formats name none. The
// import uses it too, to show those files to a reader that runs under bubblewrap.
#include <string>
#include <vector>

std::vector<std::string> companheirosDoArquivo(const std::string& arquivo,
                                               const std::string& extensao);
