/*
 * Turns one in-memory mesh into the text or bytes of several file formats, returned as a string;
 * no file is opened here. The text writers stream numbers straight out, while the binary ones
 * append raw values through anexa. STL and glTF first go through triangulos, and both glTF forms
 * share one buffer builder and one JSON builder. Face indices are used without a range check, so
 * each must be below the number of vertices.
 */
#include "tools/EscritaDeMalhas.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace escritaDeMalhas {

namespace {

// Copies the value's bytes in the machine's own order. The binary formats here are little-endian,
// so their output is right on a little-endian machine. The type of the argument fixes how many
// bytes go out, which is why callers cast.
template <typename T>
void anexa(std::string& bytes, T valor) {
    char b[sizeof(T)];
    std::memcpy(b, &valor, sizeof(T));
    bytes.append(b, sizeof(T));
}

// Packs three bytes into 24 bits and emits four 6-bit digits, highest first: "Man" becomes "TWFu".
// The casts to unsigned char stop bytes from 0x80 up from spreading their sign over the other
// bits.
std::string base64(const std::string& bytes) {
    static const char* alfabeto =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const auto v = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                       (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) {
            r += alfabeto[(v >> (6 * k)) & 63];
        }
    }
    // One or two bytes are left over here, or none. They are padded with zero bits and the missing
    // digits become '=': "M" gives "TQ==" and "Ma" gives "TWE=".
    const std::size_t resto = bytes.size() - i;
    if (resto > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (resto == 2) {
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        r += alfabeto[(v >> 18) & 63];
        r += alfabeto[(v >> 12) & 63];
        r += resto == 2 ? alfabeto[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

// Cross product of the two edges leaving the first corner, so it points outwards for
// counter-clockwise faces. Its length is twice the triangle's area: (0,0,0), (1,0,0), (0,1,0) give
// (0,0,1). A triangle with no area gives a zero vector.
std::array<float, 3> normalDe(const Malha& m, const std::array<std::uint32_t, 3>& t) {
    const auto& a = m.vertices[t[0]];
    const auto& b = m.vertices[t[1]];
    const auto& c = m.vertices[t[2]];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// The binary buffer of the glTF writers: positions, then indices (32 bits), and its JSON.
struct BufferGltf {
    // Positions fill the first bytesPosicoes bytes and indices the rest. A single quad has 4
    // vertices (48 bytes) and 6 indices (24 bytes), 72 in all.
    std::string bytes;
    std::size_t bytesPosicoes = 0;
    std::size_t indices = 0;
};

BufferGltf buffer(const Malha& m) {
    BufferGltf b;
    for (const auto& v : m.vertices) {
        for (float c : v) {
            anexa(b.bytes, c);
        }
    }
    b.bytesPosicoes = b.bytes.size();
    for (const auto& t : triangulos(m)) {
        for (std::uint32_t i : t) {
            anexa(b.bytes, i);
            ++b.indices;
        }
    }
    return b;
}

// The uri text is pasted right after the byteLength number, so it must be empty or begin with a
// comma and be a complete JSON member.
std::string jsonGltf(const Malha& m, const BufferGltf& b, const std::string& uri,
                     const std::optional<std::array<float, 3>>& cor) {
    // Starting from the first vertex means the mesh must have at least one.
    std::array<float, 3> minimo = m.vertices.front();
    std::array<float, 3> maximo = m.vertices.front();
    for (const auto& v : m.vertices) {
        for (std::size_t i = 0; i < 3; ++i) {
            minimo[i] = std::min(minimo[i], v[i]);
            maximo[i] = std::max(maximo[i], v[i]);
        }
    }
    std::ostringstream j;
    j << R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" << b.bytes.size() << uri
      << R"(}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" << b.bytesPosicoes
      << R"(},{"buffer":0,"byteOffset":)" << b.bytesPosicoes << R"(,"byteLength":)"
      << b.bytes.size() - b.bytesPosicoes
      << R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":)" << m.vertices.size()
      << R"(,"type":"VEC3","min":[)" << minimo[0] << "," << minimo[1] << "," << minimo[2]
      << R"(],"max":[)" << maximo[0] << "," << maximo[1] << "," << maximo[2]
      << R"(]},{"bufferView":1,"componentType":5125,"count":)" << b.indices
      << R"(,"type":"SCALAR"}],)";
    // The materials array and the primitive's reference to material 0 further down must appear
    // together or not at all.
    if (cor) {
        j << R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[)" << (*cor)[0] << ","
          << (*cor)[1] << "," << (*cor)[2] << ",1]}}],";
    }
    j << R"("meshes":[{"name":"malha","primitives":[{"attributes":{"POSITION":0},"indices":1)"
      << (cor ? R"(,"material":0)" : "")
      << R"(}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
    return j.str();
}

}  // namespace

std::vector<std::array<std::uint32_t, 3>> triangulos(const Malha& m) {
    std::vector<std::array<std::uint32_t, 3>> t;
    for (const auto& f : m.faces) {
        // A pentagon 0 to 4 gives (0,1,2), (0,2,3) and (0,3,4), keeping the winding. Faces with
        // fewer than three vertices give nothing. The fan covers the polygon properly when it is
        // convex.
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            t.push_back({f[0], f[i], f[i + 1]});
        }
    }
    return t;
}

std::string obj(const Malha& m, const std::optional<std::string>& material) {
    std::ostringstream s;
    if (material) {
        s << "mtllib " << *material << ".mtl\nusemtl " << *material << "\n";
    }
    for (const auto& v : m.vertices) {
        s << "v " << v[0] << " " << v[1] << " " << v[2] << "\n";
    }
    for (const auto& f : m.faces) {
        s << "f";
        for (std::uint32_t i : f) {
            // OBJ counts vertices from 1, the mesh from 0.
            s << " " << i + 1;
        }
        s << "\n";
    }
    return s.str();
}

std::string mtl(const std::string& material, const std::array<float, 3>& kd) {
    std::ostringstream s;
    s << "newmtl " << material << "\nKd " << kd[0] << " " << kd[1] << " " << kd[2] << "\n";
    return s.str();
}

std::string stlAscii(const Malha& m) {
    std::ostringstream s;
    s << "solid malha\n";
    for (const auto& t : triangulos(m)) {
        const auto n = normalDe(m, t);
        s << "facet normal " << n[0] << " " << n[1] << " " << n[2] << "\nouter loop\n";
        for (std::uint32_t i : t) {
            s << "vertex " << m.vertices[i][0] << " " << m.vertices[i][1] << " " << m.vertices[i][2]
              << "\n";
        }
        s << "endloop\nendfacet\n";
    }
    s << "endsolid malha\n";
    return s.str();
}

std::string stlBinario(const Malha& m) {
    std::string b(80, ' ');
    // Replaces five of the 80 spaces, so the header keeps its fixed length. Each triangle then
    // takes 50 bytes after the 4-byte count: a cube's 12 triangles make 684 bytes.
    b.replace(0, 5, "malha");
    const auto t = triangulos(m);
    anexa(b, static_cast<std::uint32_t>(t.size()));
    for (const auto& f : t) {
        for (float c : normalDe(m, f)) {
            anexa(b, c);
        }
        for (std::uint32_t i : f) {
            for (float c : m.vertices[i]) {
                anexa(b, c);
            }
        }
        // The 16-bit attribute field that closes each triangle; without it the following records
        // would be read out of place.
        anexa(b, std::uint16_t{0});
    }
    return b;
}

std::string plyAscii(const Malha& m, const std::array<int, 3>& cor) {
    std::ostringstream s;
    s << "ply\nformat ascii 1.0\nelement vertex " << m.vertices.size()
      << "\nproperty float x\nproperty float y\nproperty float z\nproperty uchar red\n"
         "property uchar green\nproperty uchar blue\nelement face "
      << m.faces.size() << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const auto& v : m.vertices) {
        s << v[0] << " " << v[1] << " " << v[2] << " " << cor[0] << " " << cor[1] << " " << cor[2]
          << "\n";
    }
    for (const auto& f : m.faces) {
        s << f.size();
        for (std::uint32_t i : f) {
            s << " " << i;
        }
        s << "\n";
    }
    return s.str();
}

std::string plyBinario(const Malha& m) {
    std::ostringstream cabecalho;
    cabecalho << "ply\nformat binary_little_endian 1.0\nelement vertex " << m.vertices.size()
              << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
              << m.faces.size() << "\nproperty list uchar int vertex_indices\nend_header\n";
    std::string b = cabecalho.str();
    for (const auto& v : m.vertices) {
        for (float c : v) {
            anexa(b, c);
        }
    }
    for (const auto& f : m.faces) {
        // The header declares the count as uchar, so a face can have at most 255 vertices. The
        // indices are cast to match its int.
        anexa(b, static_cast<std::uint8_t>(f.size()));
        for (std::uint32_t i : f) {
            anexa(b, static_cast<std::int32_t>(i));
        }
    }
    return b;
}

std::string off(const Malha& m) {
    std::ostringstream s;
    s << "OFF\n" << m.vertices.size() << " " << m.faces.size() << " 0\n";
    for (const auto& v : m.vertices) {
        s << v[0] << " " << v[1] << " " << v[2] << "\n";
    }
    for (const auto& f : m.faces) {
        s << f.size();
        for (std::uint32_t i : f) {
            s << " " << i;
        }
        s << "\n";
    }
    return s.str();
}

std::string ac3d(const Malha& m, const std::array<float, 3>& cor) {
    std::ostringstream s;
    s << "AC3Db\nMATERIAL \"cor\" rgb " << cor[0] << " " << cor[1] << " " << cor[2]
      << "  amb 0.2 0.2 0.2  emis 0 0 0  shi 10  trans 0\n"
      << "OBJECT world\nkids 1\nOBJECT poly\nname \"malha\"\nnumvert " << m.vertices.size() << "\n";
    for (const auto& v : m.vertices) {
        s << v[0] << " " << v[1] << " " << v[2] << "\n";
    }
    s << "numsurf " << m.faces.size() << "\n";
    for (const auto& f : m.faces) {
        s << "SURF 0x10\nmat 0\nrefs " << f.size() << "\n";
        for (std::uint32_t i : f) {
            s << i << " 0 0\n";
        }
    }
    s << "kids 0\n";
    return s.str();
}

std::string directX(const Malha& m, const std::array<float, 3>& cor) {
    std::ostringstream s;
    s << "xof 0303txt 0032\nMesh malha {\n " << m.vertices.size() << ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const auto& v = m.vertices[i];
        // The negated z mirrors the mesh. Each number ends in a semicolon, then a comma separates
        // vertices and a second semicolon ends the list: (1,2,3) becomes "1;2;-3;," or, when last,
        // "1;2;-3;;".
        s << " " << v[0] << ";" << v[1] << ";" << -v[2] << ";"
          << (i + 1 == m.vertices.size() ? ";" : ",") << "\n";
    }
    s << " " << m.faces.size() << ";\n";
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
        const auto& f = m.faces[i];
        s << " " << f.size() << ";";
        for (std::size_t k = 0; k < f.size(); ++k) {
            // Reading the face backwards turns 0,1,2 into 2,1,0, which makes up for the mirrored
            // z.
            s << (k == 0 ? "" : ",") << f[f.size() - 1 - k];
        }
        s << ";" << (i + 1 == m.faces.size() ? ";" : ",") << "\n";
    }
    s << " MeshMaterialList {\n  1;\n  " << m.faces.size() << ";\n  ";
    // One material index for each face, all naming the single material below.
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
        s << (i == 0 ? "" : ",") << 0;
    }
    s << ";;\n  Material {\n   " << cor[0] << ";" << cor[1] << ";" << cor[2]
      << ";1.0;;\n   10.0;\n   0.3;0.3;0.3;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";
    return s.str();
}

std::string dxf(const Malha& m) {
    std::ostringstream s;
    s << "0\nSECTION\n2\nENTITIES\n";
    for (const auto& f : m.faces) {
        s << "0\n3DFACE\n8\n0\n";
        for (std::size_t k = 0; k < 4; ++k) {
            // 3DFACE takes four corners, so a triangle repeats its last one: for k = 3, min(3, 2)
            // picks index 2. Faces must not be empty.
            const auto& v = m.vertices[f[std::min(k, f.size() - 1)]];
            // The group codes are 10, 20 and 30 for the first corner, 11, 21 and 31 for the
            // second, and so on. Vertex (1,2,3) is written as (1,-3,2), a rotation, so the winding
            // stays valid.
            s << 10 + k << "\n"
              << v[0] << "\n"
              << 20 + k << "\n"
              << -v[2] << "\n"
              << 30 + k << "\n"
              << v[1] << "\n";
        }
    }
    s << "0\nENDSEC\n0\nEOF\n";
    return s.str();
}

std::string gltf(const Malha& m, const std::optional<std::array<float, 3>>& cor) {
    const BufferGltf b = buffer(m);
    return jsonGltf(
        m, b, R"(,"uri":"data:application/octet-stream;base64,)" + base64(b.bytes) + "\"", cor);
}

std::string glb(const Malha& m, const std::optional<std::array<float, 3>>& cor) {
    BufferGltf b = buffer(m);
    // Built before the padding below, so byteLength gives the buffer's real size.
    std::string json = jsonGltf(m, b, "", cor);
    // Chunks must end on a multiple of 4 bytes: 13 bytes get 3 more, 16 get none. JSON is padded
    // with spaces, which its parser skips. The lengths below are taken after this.
    json.append((4 - json.size() % 4) % 4, ' ');
    b.bytes.append((4 - b.bytes.size() % 4) % 4, '\0');
    std::string r = "glTF";
    anexa(r, std::uint32_t{2});
    // Total file length: the 12-byte header, then an 8-byte length and type before each of the two
    // chunks.
    anexa(r, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + b.bytes.size()));
    anexa(r, static_cast<std::uint32_t>(json.size()));
    r += "JSON";
    r += json;
    anexa(r, static_cast<std::uint32_t>(b.bytes.size()));
    // The explicit length keeps the zero byte that belongs to the chunk type.
    r.append("BIN\0", 4);
    r += b.bytes;
    return r;
}

}  // namespace escritaDeMalhas
