#pragma once
// The commands that bring a file into the world, as both front ends (the main window and
// lumivar-render) run them: opening a world file, adding the objects of one, loading a
// ray-tracing scene and importing a mesh. The readers only return what a file holds (objects,
// light points, ambient colour); these commands hand it to a display file, which normalises it
// and draws it.
// - Opening and loading a scene build a new world on the viewport given (set up first by the
//   caller's PreparoDoMundo) and draw it once; the caller replaces its own world by the result only
//   when one is returned. The viewport is drawn on only by the world built, so a world meant to
//   replace the one on screen is built on a viewport of its own (Lumivar::mudaViewport) and the
//   whole command may run on a thread of its own.
// - Adding and importing read the file through an Executor (which may run the reading on
//   another thread, while the world in use is left alone) and then append to the world on the
//   calling thread, which normalises and draws it once.
// On an error or a cancelled Progresso nothing is built, appended or drawn (a world built before
// the cancel was seen is dropped), and the error says why.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "base/Cancelamento.h"
#include "base/ErroMundo.h"
#include "base/Progresso.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "mesh/ErroMalha.h"
#include "mesh/MalhaImportada.h"
#include "mesh/ResumoImportacao.h"
#include "objects/Ponto.h"
#include "scene/ErroCena.h"

// Runs a reading step: given the step, runs it (on any thread) with a Progresso on which it
// reports and which may cancel it, and returns once it has ended, throwing again what it threw.
using ExecutorDeLeitura = std::function<void(const std::function<void(Progresso&)>& passo)>;
// The executor that runs the step on the calling thread with progresso.
ExecutorDeLeitura naLinhaAtual(Progresso& progresso);
// What a front end sets on a new world before its first picture (anti-aliasing, threads, the
// notice of new pictures).
using PreparoDoMundo = std::function<void(Lumivar&)>;

// "Abrir...": a new world with the objects of a world file and, from a file that keeps one, its
// ambient light colour, framed when nothing of it would show (Lumivar::enquadraSeNadaEmVista);
// the steps "Lendo mundo..." and "Desenhando...". Memory that runs out while the file is read
// is an ErroMundo; while the new world is built it throws std::bad_alloc.
std::variant<std::unique_ptr<Lumivar>, ErroMundo, Cancelamento> abreMundo(
    const std::string& arquivo, Bitmap& viewport, Progresso& progresso,
    const PreparoDoMundo& prepara = {});

// "Adicionar objetos do arquivo...": appends the objects of a world file to the world
// (Lumivar::acrescentaMundo), whose ambient light stays as it is.
std::variant<Lumivar::MundoCarregado, ErroMundo, Cancelamento> adicionaMundo(
    Lumivar& mundo, const std::string& arquivo, const ExecutorDeLeitura& executa);

// "Abrir descrição do ray tracing...": a new world with the scene's light points, triangulated
// objects and ambient light colour (CenaXML); the steps "Lendo cena..." and "Desenhando...".
std::variant<std::unique_ptr<Lumivar>, ErroCena, Cancelamento> leCenaXML(
    const std::string& nomeArquivo, Bitmap& viewport, Progresso& progresso,
    const PreparoDoMundo& prepara = {});
// The same with no progress to report.
std::variant<std::unique_ptr<Lumivar>, ErroCena> leCenaXML(const std::string& nomeArquivo,
                                                           Bitmap& viewport);

// "Importar malha...": imports the file, fitted into the world's window as it is now when ajusta
// is set (else with the file's own coordinates), and appends the new objects to the world
// (acrescentaMalha, with comLuzPadrao).
std::variant<ResumoImportacao, ErroMalha, Cancelamento> importaMalhaNoMundo(
    Lumivar& mundo, const std::string& arquivo, bool ajusta, bool comLuzPadrao,
    const ExecutorDeLeitura& executa);
// The same, read on the calling thread with no progress to report.
std::variant<ResumoImportacao, ErroMalha> importaMalhaNoMundo(Lumivar& mundo,
                                                              const std::string& arquivo,
                                                              bool ajusta);
// Appends the objects of an import to the world, which is then normalised and drawn once. With
// comLuzPadrao, a world that has no light points gets one more object after them: the white
// light point of luzPadrao (the summary tells it), so that the mesh is not a black silhouette
// when it is ray-traced.
ResumoImportacao acrescentaMalha(Lumivar& mundo, MalhaImportada malha, bool comLuzPadrao = false);
// A white light point named "Luz padrão" above and to the left of the eye: the window's centre
// of projection moved by the offset of the window's top-left corner from its centre.
std::unique_ptr<Ponto> luzPadrao(const Window& janela);
