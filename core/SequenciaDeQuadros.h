#pragma once
// SequenciaDeQuadros: the frames of an animation of a display file, as lumivar-render --frames
// and the main window's "Exportar animação..." write them. Frame `inicio` is the world as it is
// when the sequence is made; each later frame is one animation step (Lumivar::anima) after the one
// before it and, with a turntable of `giro` degrees, the window orbits the objects' centre (that
// of frame `inicio`) by giro / (fim - inicio + 1) more (a whole turn ends one step short of where
// it began). vaiPara takes the world through every frame in between in the same steps, with
// nothing drawn, so a frame is the same picture whichever frames come before it in a run.
// desfaz puts the animated objects back as they were and orbits the window back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Tripla.h"
#include "core/GeometriaObjeto.h"

class Lumivar;

class SequenciaDeQuadros {
  public:
    // A range "A-B" or "A-B:S" of frame numbers: 0 <= A <= B <= maximoDeQuadro, S >= 1.
    struct Faixa {
        int inicio = 0;
        int fim = 0;
        int passo = 1;
    };
    static constexpr int maximoDeQuadro = 9'999'999;
    static std::optional<Faixa> leFaixa(std::string_view texto);
    // padrao with its last run of '#' replaced by the frame number, padded with zeros in front
    // to the run's length (Blender's convention: "giro_####.png", 7 -> "giro_0007.png"; a number
    // with more digits than the run is written whole). padrao must hold a '#'.
    static std::string nomeDoQuadro(std::string_view padrao, int quadro);

    SequenciaDeQuadros(Lumivar& lumivar, int inicio, int fim, std::optional<float> giro);

    // Takes the world to frame quadro (from the current one on; an earlier one is ignored).
    void vaiPara(int quadro);
    int getAtual() const { return atual; }
    // The world back at frame `inicio`: the animated objects' coordinates exactly, the window
    // by the opposite orbit (up to the rounding of the turns); then normalised and redrawn.
    void desfaz();

  private:
    Lumivar& lumivar;
    int atual;
    std::optional<Tripla> centro;
    float grausPorQuadro = 0.0f;
    float grausGirados = 0.0f;
    std::vector<std::pair<int, GeometriaObjeto>> animados;
};
