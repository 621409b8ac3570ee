/*
 * Writes a world as POV-Ray scene text in one forward pass: settings, camera, lights, then a mesh
 * for each triangulated object. Light and mesh positions go through doPonto, so they share one
 * coordinate system and no transform is written. Nothing is kept between calls.
 */
#include "tools/CenaPov.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include <algorithm>

#include "core/GeometriaViewport.h"
#include "core/Ulumivar.h"
#include "core/Window.h"
#include "objects/Objetotriangularizado.h"

namespace {

using Vertice = std::array<float, 3>;

// Nine significant digits let a float be read back exactly, which the stream's default of six does
// not: 0.1f goes out as 0.100000001. A number takes at most 15 characters, so 96 bytes hold all
// three.
void escreveVetor(std::ostream& saida, const Vertice& v) {
    char texto[96];
    std::snprintf(texto, sizeof texto, "<%.9g,%.9g,%.9g>", v[0], v[1], v[2]);
    saida << texto;
}

// In the window's normalised coordinates, where the tracer works (x right, y up, the eye of a
// parallel view far off towards -z: POV-Ray's own axes).
template <class P>
Vertice doPonto(const P& p) {
    return {p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado()};
}

void escreveMalha(std::ostream& saida, const ObjetoTriangularizado& objeto) {
    // Keys match by exact value. Two triangles with a common edge have six corners but yield four
    // vertices.
    std::map<Vertice, std::size_t> indices;
    std::vector<Vertice> vertices;
    std::vector<std::array<std::size_t, 3>> faces;
    for (const auto& t : objeto.getTriangulos()) {
        std::array<std::size_t, 3> face{};
        const VistaDoPonto pontos[3] = {t.getPonto1(), t.getPonto2(), t.getPonto3()};
        for (std::size_t k = 0; k < 3; ++k) {
            const Vertice v = doPonto(pontos[k]);
            // A new entry gets the list's size before the push below, which is the position the
            // vertex is about to take. The push must follow to keep map and list in step.
            const auto [onde, novo] = indices.try_emplace(v, vertices.size());
            if (novo) {
                vertices.push_back(v);
            }
            face[k] = onde->second;
        }
        faces.push_back(face);
    }
    saida << "mesh2 {\n  vertex_vectors { " << vertices.size();
    for (const Vertice& v : vertices) {
        saida << ",\n    ";
        escreveVetor(saida, v);
    }
    saida << " }\n  face_indices { " << faces.size();
    for (const auto& f : faces) {
        saida << ",\n    <" << f[0] << "," << f[1] << "," << f[2] << ">";
    }
    const Cor& ka = objeto.getReflexaoAmbiente();
    const Cor& kd = objeto.getReflexaoDifusa();
    const Cor& ks = objeto.getReflexaoEspecular();
    saida << " }\n  texture { pigment { rgb ";
    escreveVetor(saida, {kd.getVermelho(), kd.getVerde(), kd.getAzul()});
    saida << " } finish { ambient rgb ";
    escreveVetor(saida, {ka.getVermelho(), ka.getVerde(), ka.getAzul()});
    // The three channels are averaged into one number: 0.9, 0.6 and 0.3 give 0.6. Roughness falls
    // as shine grows, 50 giving 0.02, and the floor of 1 keeps the divisor away from zero.
    saida << " diffuse 1 specular " << (ks.getVermelho() + ks.getVerde() + ks.getAzul()) / 3.0f
          << " roughness " << 1.0f / std::max(1.0f, objeto.getBrilho()) << " } }\n}\n";
}

}  // namespace

bool escreveCenaPov(const Lumivar& mundo, const std::string& arquivo) {
    std::ofstream saida(arquivo);
    if (!saida) {
        return false;
    }
    const Window& w = mundo.getWindow();
    const float xMin = w.getXMin();
    const float xMax = w.getXMax();
    const float yMin = w.getYMin();
    const float yMax = w.getYMax();
    const GeometriaViewport& g = mundo.getGeometria();
    // A window 400 wide, with lado 520 and ladoJanela 500, is written as 416 wide. ladoJanela must
    // not be zero.
    const float largura =
        (xMax - xMin) * static_cast<float>(g.lado) / static_cast<float>(g.ladoJanela);
    const float altura =
        (yMax - yMin) * static_cast<float>(g.lado) / static_cast<float>(g.ladoJanela);
    const Cor& ambiente = mundo.getCorLuzAmbiente();
    saida << "#version 3.7;\nglobal_settings { assumed_gamma 1.0 ambient_light rgb ";
    escreveVetor(saida, {ambiente.getVermelho(), ambiente.getVerde(), ambiente.getAzul()});
    const Vertice centro{(xMin + xMax) / 2.0f, (yMin + yMax) / 2.0f, 0.0f};
    saida << " }\ncamera { orthographic location ";
    escreveVetor(saida, {centro[0], centro[1], -100000.0f});
    saida << " look_at ";
    escreveVetor(saida, centro);
    saida << " right x*" << largura << " up y*" << altura << " }\n";
    for (const Ponto* luz : mundo.getPontosDeLuz()) {
        const Cor c = luz->getCor();
        saida << "light_source { ";
        escreveVetor(saida, doPonto(*luz));
        saida << " color rgb ";
        escreveVetor(saida, {c.getVermelho(), c.getVerde(), c.getAzul()});
        saida << " }\n";
    }
    for (const auto& objeto : mundo.getObjetos()) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(objeto.get())) {
            escreveMalha(saida, *t);
        }
    }
    // Flushing brings out a write error still held back by the buffer, so the caller gets false
    // for it.
    return static_cast<bool>(saida.flush());
}
