/*
 * Keeps the world's objects and the viewing window, and turns them into a picture. A change to
 * either goes through normaliza, which refills the normalised coordinates and then calls
 * redesenha; that either ray traces or draws lines into the bitmap of tela, shows the result in
 * the viewport and announces it. The drawing methods read only normalised coordinates, so these
 * must be up to date first. While coleta is set, the same methods gather points instead of
 * drawing. pontosDeLuz points into objetos without owning anything.
 */
#include "core/Ulumivar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <typeinfo>

#include "base/Progresso.h"
#include "base/Truncamento.h"
#include "core/GeometriaObjeto.h"
#include "core/PontosDoObjeto.h"
#include "objects/Objetotriangularizado.h"
#include "objects/TipoDeObjeto.h"
#include "tracer/EtapasDoTracado.h"
#include "tracer/TesteDeSombra.h"

namespace {

constexpr TColor branco = 0xFFFFFF;
// TColor is 0x00BBGGRR, so red is the low byte.
constexpr TColor vermelho = 0x0000FF;
constexpr TColor preto = 0x000000;

// Positions in a CodigoRegiao, one flag for each side of the window.
enum Regiao { esquerda = 0, direita = 1, abaixo = 2, acima = 3 };

// Cohen-Sutherland passes allowed before a segment is given up: a segment needs at most four
// (two per end); more only happens when rounding keeps an end bouncing near a corner.
constexpr int passosMaximosDoRecorte = 16;

bool finitos(std::initializer_list<float> valores) {
    return std::all_of(valores.begin(), valores.end(), [](float v) { return std::isfinite(v); });
}

bool interno(const Lumivar::CodigoRegiao& c) {
    return !(c[0] || c[1] || c[2] || c[3]);
}

// False when both ends lie beyond the same side, in which case no part of the segment can cross
// the window.
bool disjuntos(const Lumivar::CodigoRegiao& a, const Lumivar::CodigoRegiao& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] && b[i]) {
            return false;
        }
    }
    return true;
}

// The coordinate a of the point where the segment (a1, b1)-(a2, b2) meets b = limite.
float intersecao(float a1, float a2, float b1, float b2, float limite) {
    // For (0, 0)-(10, 20) and limite 5 this gives 0 + 10 * 5 / 20 = 2.5. clipReta calls it only
    // when one end is beyond the limit and the other is not, so b1 and b2 differ and the divisor
    // is never zero. Doubles keep the difference of two large floats from overflowing.
    const double diferenca = static_cast<double>(a2) - a1;
    const double distancia = static_cast<double>(limite) - b1;
    return static_cast<float>(a1 + diferenca * distancia / (static_cast<double>(b2) - b1));
}

// The viewing window every display file starts with.
std::unique_ptr<Window> windowInicial() {
    return std::make_unique<Window>(0.0f, 1000.0f, 0.0f, 1000.0f);
}

}  // namespace

// Depths and facets are counted in pixels per row, but imagem in bytes per row, padding included.
Lumivar::BuffersRayTracing::BuffersRayTracing(const GeometriaViewport& g)
    : profundidade(static_cast<std::size_t>(g.tamanhoBitmap),
                   static_cast<std::size_t>(g.tamanhoBitmap)),
      imagem(static_cast<std::size_t>(g.tamanhoBitmap),
             static_cast<std::size_t>(g.bytesPorLinhaImagem)),
      objetoNoPixel(static_cast<std::size_t>(g.tamanhoBitmap),
                    static_cast<std::size_t>(g.tamanhoBitmap), FacetaNoPixel{}) {}

// bitmap and buffers take their sizes from geometria, so geometria must be declared ahead of them
// in the class: members are initialised in order of declaration.
Lumivar::Tela::Tela(Bitmap& v)
    : viewport(&v),
      geometria(GeometriaViewport::deLado(v.getLargura())),
      bitmap(geometria.tamanhoBitmap, geometria.tamanhoBitmap),
      buffers(std::make_unique<BuffersRayTracing>(geometria)) {}

Lumivar::Lumivar(Bitmap& viewport) : tela(viewport), window(windowInicial()) {
    redesenha();
}

// Finds the light points among the objects it takes over, then normalises without drawing: the
// first picture needs a later redesenha.
Lumivar::Lumivar(Bitmap& viewport, ConteudoMundo conteudo)
    : tela(viewport), objetos(std::move(conteudo.objetos)), window(windowInicial()) {
    for (const auto& objeto : objetos) {
        if (auto* ponto = dynamic_cast<Ponto*>(objeto.get()); ponto != nullptr && ponto->ehLuz()) {
            pontosDeLuz.push_back(ponto);
        }
    }
    if (conteudo.corLuzAmbiente) {
        setCorLuzAmbiente(*conteudo.corLuzAmbiente);
    }
    calculaNormalizadas(0.0f, 0.0f, 0.0f);
}

Lumivar::~Lumivar() = default;

// --- Display file ----------------------------------------------------------------------------

void Lumivar::adiciona(std::unique_ptr<ObjetoGrafico> objeto) {
    objetos.push_back(std::move(objeto));
    // A turn of zero leaves the window's angle alone but normalises the whole display file, the
    // new object included, and redraws.
    rotacionaZ(0.0f);
}

void Lumivar::adicionaPonto(std::unique_ptr<Ponto> ponto) {
    adiciona(std::move(ponto));
}

void Lumivar::adicionaReta(std::unique_ptr<Reta> reta) {
    adiciona(std::move(reta));
}

void Lumivar::adicionaWireFrame(std::unique_ptr<WireFrame> wireFrame) {
    adiciona(std::move(wireFrame));
}

void Lumivar::adicionaPontoDeLuz(std::unique_ptr<Ponto> ponto) {
    // The pointer is taken before the move empties ponto. It stays valid when objetos grows, since
    // only the unique_ptr moves and not the point. Nothing is normalised or drawn here.
    pontosDeLuz.push_back(ponto.get());
    objetos.push_back(std::move(ponto));
}

// Neither normalises nor draws, so many objects can be added at the cost of one normalisation
// afterwards.
void Lumivar::acrescentaObjeto(std::unique_ptr<ObjetoGrafico> objeto) {
    if (auto* ponto = dynamic_cast<Ponto*>(objeto.get()); ponto != nullptr && ponto->ehLuz()) {
        pontosDeLuz.push_back(ponto);
    }
    objetos.push_back(std::move(objeto));
}

bool Lumivar::indiceValido(int indice) const {
    return indice >= 0 && static_cast<std::size_t>(indice) < objetos.size();
}

void Lumivar::removeObjeto(int indice) {
    if (!indiceValido(indice)) {
        return;
    }
    tiraObjeto(indice);
    redesenha();
}

// Hands the object over to the caller without redrawing; later objects move down one index. A bad
// index gives an empty result, which repoeObjeto ignores.
Lumivar::ObjetoRetirado Lumivar::tiraObjeto(int indice) {
    if (!indiceValido(indice)) {
        return {};
    }
    const auto posicao = objetos.begin() + indice;
    ObjetoRetirado retirado{std::move(*posicao)};
    objetos.erase(posicao);
    // Whatever its light mark says now, a point listed among the light points leaves the list
    // with it, so the list never refers to an object outside the display file.
    if (auto* ponto = dynamic_cast<Ponto*>(retirado.objeto.get())) {
        retirado.entreAsLuzes = std::erase(pontosDeLuz, ponto) > 0;
    }
    return retirado;
}

void Lumivar::repoeObjeto(int indice, ObjetoRetirado retirado) {
    if (!retirado.objeto) {
        return;
    }
    // An index below 0 means the front and one past the end means the back.
    const auto lugar = static_cast<std::ptrdiff_t>(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(indice, 0)), 0, objetos.size()));
    if (auto* ponto = dynamic_cast<Ponto*>(retirado.objeto.get());
        ponto != nullptr && retirado.entreAsLuzes) {
        // The light points before it in the display file come before it in the list.
        const auto antes =
            std::count_if(objetos.begin(), objetos.begin() + lugar, [this](const auto& o) {
                return std::find(pontosDeLuz.begin(), pontosDeLuz.end(), o.get()) !=
                       pontosDeLuz.end();
            });
        pontosDeLuz.insert(pontosDeLuz.begin() + antes, ponto);
    }
    objetos.insert(objetos.begin() + lugar, std::move(retirado.objeto));
}

void Lumivar::restauraGeometria(int indice, const GeometriaObjeto& geometria) {
    if (!indiceValido(indice)) {
        return;
    }
    geometria.restaura(*objetos[static_cast<std::size_t>(indice)]);
    // restaura writes world coordinates only; this zero turn brings the normalised ones and the
    // picture into line with them.
    rotacionaZ(0.0f);
}

void Lumivar::transformaObjeto(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                               const TriplaOpcional& rotacao, int indice) {
    if (!indiceValido(indice)) {
        return;
    }
    objetos[static_cast<std::size_t>(indice)]->transforma(translacao, escala, rotacao, false);
    rotacionaZ(0.0f);
}

void Lumivar::alternaAnimacao(int indice) {
    if (indiceValido(indice)) {
        objetos[static_cast<std::size_t>(indice)]->alternaAnimacao();
    }
}

// Turns every animated object by 5 degrees, so 72 steps make a full turn.
void Lumivar::anima() {
    const Tripla rotacao{0.0f, 5.0f, 0.0f};
    bool algumAnimado = false;
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (objetos[i]->estaAnimado()) {
            transformaObjeto(std::nullopt, std::nullopt, rotacao, static_cast<int>(i));
            algumAnimado = true;
        }
    }
    if (algumAnimado) {
        redesenha();
    }
}

// --- View ------------------------------------------------------------------------------------

void Lumivar::zoomIn(int passo) {
    // No normalisation here: the stored normalised coordinates are used again, and mapaDaTela
    // reads the window's limits afresh.
    window->zoomIn(static_cast<float>(passo));
    redesenha();
}

void Lumivar::zoomOut(int passo) {
    window->zoomOut(static_cast<float>(passo));
    redesenha();
}

void Lumivar::move(int passo, Direcao direcao) {
    window->move(static_cast<float>(passo), direcao);
    // The reference point is read off the window, so moving the window changes every normalised
    // coordinate.
    normaliza(0.0f, 0.0f, 0.0f);
}

void Lumivar::rotacionaX(float graus) {
    // The angle goes in first, because normaliza builds the orientation from the window's angles
    // and must find the new one. The turn is passed as well, for the window's own points and the
    // facets' vectors.
    window->setAnguloX(window->getAnguloX() + graus);
    normaliza(graus, 0.0f, 0.0f);
}

void Lumivar::rotacionaY(float graus) {
    window->setAnguloY(window->getAnguloY() + graus);
    normaliza(0.0f, graus, 0.0f);
}

void Lumivar::rotacionaZ(float graus) {
    window->setAnguloZ(window->getAnguloZ() + graus);
    normaliza(0.0f, 0.0f, graus);
}

Lumivar::Orientacao Lumivar::orientacaoDaWindow() const {
    // The window stores its X and Y angles with an offset of 90: a stored 95 is a turn of 5 here,
    // and 90 is none. Z has no offset.
    const float ax = window->getAnguloX() - 90.0f;
    const float ay = window->getAnguloY() - 90.0f;
    const float az = window->getAnguloZ();
    return {Matriz::rotacaoX(ax),  Matriz::rotacaoY(ay),  Matriz::rotacaoZ(az),
            Matriz::rotacaoX(-ax), Matriz::rotacaoY(-ay), Matriz::rotacaoZ(-az)};
}

// The origin of normalised coordinates: the window's centre in parallel projection, the centre of
// projection in perspective.
Tripla Lumivar::pontoDeReferencia() const {
    if (paralela) {
        const auto c = window->centro();
        return {c->getX(), c->getY(), c->getZ()};
    }
    const Ponto& cop = *window->getCop();
    return {cop.getX(), cop.getY(), cop.getZ()};
}

// Turns about one axis only: the first non-zero angle among gx, gy and gz decides and the others
// are ignored, as the rotaciona methods need. Factors act from left to right: p goes to the
// origin, the turn is made there, and volta brings p back.
Matriz Lumivar::giroDaWindow(const Tripla& p, const Orientacao& o, float gx, float gy,
                             float gz) const {
    const Matriz ida = Matriz::translacao({-p[0], -p[1], -p[2]});
    const Matriz volta = Matriz::translacao(p);
    if (gx != 0.0f) {
        return ida * o.ryOposta * o.rzOposta * Matriz::rotacaoX(gx) * o.rz * o.ry * volta;
    }
    if (gy != 0.0f) {
        return ida * o.rxOposta * o.rzOposta * Matriz::rotacaoY(gy) * o.rz * o.rx * volta;
    }
    return ida * o.rxOposta * o.ryOposta * Matriz::rotacaoZ(gz) * o.ry * o.rx * volta;
}

void Lumivar::normaliza(float gx, float gy, float gz) {
    calculaNormalizadas(gx, gy, gz);
    redesenha();
}

Matriz Lumivar::getMatrizDeNormalizacao() const {
    const auto c = window->mediaDosPontos();
    const Ponto& cop = *window->getCop();
    const Tripla p =
        paralela ? Tripla{c[0], c[1], c[2]} : Tripla{cop.getX(), cop.getY(), cop.getZ()};
    const Orientacao o = orientacaoDaWindow();
    return Matriz::translacao({-p[0], -p[1], -p[2]}) * o.rxOposta * o.ryOposta * o.rzOposta;
}

// Objects from index primeiro on are skipped, so they must already hold normalised coordinates for
// the current view.
void Lumivar::normalizaMenosOsNovos(std::size_t primeiro) {
    // As in calculaNormalizadas, whose reckoning of the reference point takes an identity.
    const Tripla p = pontoDeReferencia();
    const Orientacao o = orientacaoDaWindow();
    const Matriz n =
        Matriz::translacao({-p[0], -p[1], -p[2]}) * o.rxOposta * o.ryOposta * o.rzOposta;
    // The bound covers a primeiro beyond the end of the list.
    for (std::size_t i = 0; i < std::min(primeiro, objetos.size()); ++i) {
        objetos[i]->aplicaMatriz(n, true);
    }
    window->aplicaMatriz(n, true);
    redesenha();
}

void Lumivar::calculaNormalizadas(float gx, float gy, float gz) {
    const Tripla p = pontoDeReferencia();
    const Orientacao o = orientacaoDaWindow();
    // Built before the window turns, yet still right afterwards: the turn is about p, which
    // therefore stays where it is, and the angles in o already include the turn.
    const Matriz n =
        Matriz::translacao({-p[0], -p[1], -p[2]}) * o.rxOposta * o.ryOposta * o.rzOposta;
    const bool giraWindow = gx != 0.0f || gy != 0.0f || gz != 0.0f;
    if (giraWindow) {
        giraVetoresAntes(o, gx, gy, gz);
        // With false the window's world points are turned; the calls with true fill normalised
        // coordinates instead. The window's own come last, after the objects'.
        window->aplicaMatriz(giroDaWindow(p, o, gx, gy, gz), false);
    }
    for (const auto& objeto : objetos) {
        objeto->aplicaMatriz(n, true);
        if (giraWindow) {
            giraVetoresDepois(*objeto, o, gx, gy, gz);
        }
    }
    window->aplicaMatriz(n, true);
}

namespace {

// The ends of a mesh's edges are its facets' vertices: each one that a facet reaches, once,
// rather than twice for every edge that ends there (six points a facet).
void verticesDasFacetas(const MalhaDeFacetas& malha, std::vector<Tripla>& pontos) {
    // One flag per vertex, so a vertex shared by six facets is added once, at the first facet that
    // reaches it.
    std::vector<bool> visto(malha.normalizados.size());
    for (std::size_t f = 0; f < malha.tamanho(); ++f) {
        for (const std::uint32_t v : malha.faceta(f)) {
            if (!visto[v]) {
                visto[v] = true;
                const auto& n = malha.normalizados[v];
                pontos.push_back({n[0], n[1], n[2]});
            }
        }
    }
}

}  // namespace

// Gathers normalised points, before any perspective division, by running the drawing methods with
// coleta set. Wireframe points can appear more than once, since each edge adds both its ends.
std::vector<Tripla> Lumivar::coletaPontos(bool comLuzes) {
    std::vector<Tripla> pontos;
    coleta = &pontos;
    for (const auto& objeto : objetos) {
        const auto* ponto = dynamic_cast<const Ponto*>(objeto.get());
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(objeto.get())) {
            verticesDasFacetas(t->getMalha(), pontos);
        } else if (comLuzes || ponto == nullptr || !ponto->ehLuz()) {
            desenhaObjeto(*objeto);
        }
    }
    // coleta refers to a local vector, and while it is set desenhaPonto and desenhaReta draw
    // nothing, so it must be cleared before returning.
    coleta = nullptr;
    return pontos;
}

std::vector<Tripla> Lumivar::pontosDesenhados() {
    return coletaPontos(true);
}

std::vector<Tripla> Lumivar::pontosDesenhadosSemLuzes() {
    return coletaPontos(false);
}

bool Lumivar::enquadra() {
    // The window is fitted to normalised points, so they are brought up to date first, without a
    // picture.
    calculaNormalizadas(0.0f, 0.0f, 0.0f);
    const auto semLuzes = pontosDesenhadosSemLuzes();
    // Lights count only when there is nothing else to frame; otherwise a distant lamp would shrink
    // the view of the objects.
    const bool enquadrou = window->enquadra(semLuzes, paralela) ||
                           (semLuzes.empty() && window->enquadra(pontosDesenhados(), paralela));
    if (!enquadrou) {
        return false;
    }
    normaliza(0.0f, 0.0f, 0.0f);
    return true;
}

// Tests points only: a line that crosses the view with both ends outside does not count. In
// perspective a point must also be in front. With margin 15 and square 410, the accepted range
// runs from 16 + margemDoQuadro to 424 - margemDoQuadro.
bool Lumivar::algoEmVista() {
    const int primeiro = tela.geometria.margem + margemDoQuadro + 1;
    const int ultimo = tela.geometria.margem + tela.geometria.ladoJanela - margemDoQuadro - 1;
    const auto dentro = [&](int v) { return v >= primeiro && v <= ultimo; };
    for (const Tripla& p : pontosDesenhados()) {
        const PontaNaTela ponta = pontaNaTela(p[0], p[1], p[2]);
        if (ponta.finita && (paralela || ponta.naFrente) && dentro(ponta.coluna) &&
            dentro(ponta.linha)) {
            return true;
        }
    }
    return false;
}

bool Lumivar::enquadraSeNadaEmVista() {
    return !algoEmVista() && enquadra();
}

void Lumivar::vistaInicial() {
    // Every turn of the window turns the facets' vectors too; they turn back by the inverse
    // (the transpose) of all those turns together, as undoing every turn would.
    const Matriz volta = Matriz::transposta(giroDosVetores);
    for (const auto& objeto : objetos) {
        if (auto* t = dynamic_cast<ObjetoTriangularizado*>(objeto.get())) {
            t->transformaVetores(volta, false);
        }
    }
    // The vectors are back at their unturned state, so the accumulated turn starts again; keeping
    // it would undo the same turns twice on the next call.
    giroDosVetores = Matriz::identidade();
    window = windowInicial();
    normaliza(0.0f, 0.0f, 0.0f);
}

// --- Switches --------------------------------------------------------------------------------

void Lumivar::setParalela(bool valor) {
    // Set before normalising, because pontoDeReferencia chooses the origin by it.
    paralela = valor;
    normaliza(0.0f, 0.0f, 0.0f);
    redesenha();
}

void Lumivar::interruptoresDeMundoNovo() {
    setModoRayTracing(false);
    setClipping(false);
    setParalela(true);
}

// --- Drawing ---------------------------------------------------------------------------------

void Lumivar::redesenha() {
    if (desenhoSuspenso) {
        return;
    }
    // While desenhaEm has its own screen in place, avisoSuspenso is set and the picture is drawn
    // directly at the side of that screen.
    if (suavizacao > 1 && !avisoSuspenso) {
        redesenhaSuavizado();
        return;
    }
    // avisaNovaImagem measures the drawing time from here.
    inicioDoDesenho = std::chrono::steady_clock::now();
    if (modoRayTracing) {
        // A cancelled pass shows nothing, so the viewport keeps its previous picture.
        if (tracaParaOViewport()) {
            desenhaImagem();
        }
        return;
    }
    Bitmap& bitmap = tela.bitmap;
    bitmap.preencheRetangulo(0, 0, bitmap.getLargura(), bitmap.getAltura(), branco);
    for (const auto& objeto : objetos) {
        // A plain point (the bulk of large worlds) is of no other kind and never uses the pen.
        const ObjetoGrafico& o = *objeto;
        if (typeid(o) == typeid(Ponto)) {
            desenhaPonto(static_cast<const Ponto&>(o));
            continue;
        }
        bitmap.setCaneta(objeto->getCor().paraTColor());
        desenhaObjeto(*objeto);
    }
    const GeometriaViewport& g = tela.geometria;
    // Drawn after the objects, so that lines running into the margins do not cover the frame.
    bitmap.molduraRetangulo(g.margem, g.margem, g.alemDaJanela(), g.alemDaJanela(), vermelho);
    mostraNoViewport();
}

void Lumivar::desenhaObjeto(const ObjetoGrafico& objeto) {
    // The casts below rely on tipoDoObjeto naming the object's real class; an object without a
    // type is not drawn.
    const auto tipo = tipoDoObjeto(objeto);
    if (!tipo) {
        return;
    }
    switch (*tipo) {
        case TipoDeObjeto::ponto:
            desenhaPonto(static_cast<const Ponto&>(objeto));
            break;
        case TipoDeObjeto::reta: {
            const auto& reta = static_cast<const Reta&>(objeto);
            const Ponto& a = *reta.getPontoInicial();
            const Ponto& b = *reta.getPontoFinal();
            desenhaReta(a.getXNormalizado(), a.getYNormalizado(), a.getZNormalizado(),
                        b.getXNormalizado(), b.getYNormalizado(), b.getZNormalizado());
            break;
        }
        case TipoDeObjeto::wireFrame:
            desenhaWireFrame(static_cast<const WireFrame&>(objeto));
            break;
        case TipoDeObjeto::curva:
            desenhaCurva(static_cast<const Curva&>(objeto));
            break;
        case TipoDeObjeto::superficie:
            desenhaSuperficie(static_cast<const Superficie&>(objeto));
            break;
        case TipoDeObjeto::objetoTriangularizado:
            desenhaObjetoTriangularizado(static_cast<const ObjetoTriangularizado&>(objeto));
            break;
    }
}

void Lumivar::desenhaPonto(const Ponto& ponto) {
    float x = ponto.getXNormalizado();
    float y = ponto.getYNormalizado();
    if (coleta != nullptr) {
        coleta->push_back({x, y, ponto.getZNormalizado()});
        return;
    }
    if (!paralela) {
        const float z = ponto.getZNormalizado();
        if (!std::isfinite(z)) {
            return;
        }
        // Perspective division: at distance 100, a point with z = 200 has q = 2, so x = 50 lands
        // at 25. A z of 0 makes the results infinite or NaN, which the finitos test below rejects.
        const float q = z / window->getDistanciaCOP();
        x = x / q;
        y = y / q;
    }
    if (!finitos({x, y}) || (clipping && !pontoVisivel(x, y))) {
        return;
    }
    tela.bitmap.setPixel(colunaViewport(x), linhaViewport(y), preto);
}

void Lumivar::avisaNovaImagem() {
    // Pictures made by desenhaEm neither notify nor change the recorded duration.
    if (avisoSuspenso) {
        return;
    }
    duracaoDoUltimoDesenho = std::chrono::steady_clock::now() - inicioDoDesenho;
    if (avisoNovaImagem) {
        avisoNovaImagem();
    }
}

void Lumivar::mostraNoViewport() {
    tela.viewport->desenhaBitmap(0, 0, tela.bitmap);
    avisaNovaImagem();
}

// Carries the current picture over to outro. The geometry and buffers stay, so outro should have
// the same side; mudaLadoDoViewport is for another one.
void Lumivar::mudaViewport(Bitmap& outro) {
    outro.desenhaBitmap(0, 0, *tela.viewport);
    tela.viewport = &outro;
}

void Lumivar::mudaLadoDoViewport(Bitmap& outro) {
    // Bitmap, buffers and geometry all follow from the side, so the whole screen is rebuilt and
    // then drawn again.
    tela = Tela(outro);
    redesenha();
}

void Lumivar::desenhaImagem() {
    const GeometriaViewport& g = tela.geometria;
    tela.viewport->mostraImagemDeBaixoParaCima(tela.buffers->imagem.todos(), g.lado, g.lado,
                                               g.bytesPorLinhaImagem);
    avisaNovaImagem();
}

bool Lumivar::tracaParaOViewport() {
    // Without an executor, or when drawing for desenhaEm, the pass runs directly and a
    // cancellation reaches the caller as an exception.
    if (!executorDoTracado || avisoSuspenso) {
        rayTracing();
        return true;
    }
    try {
        // The executor has to finish the pass before it returns, since the result is shown as soon
        // as this method gives true.
        executorDoTracado([this](Progresso& progresso) {
            // The pass reports on progresso until it ends, however it ends.
            const std::unique_ptr<Progresso*, void (*)(Progresso**)> relato(
                &(progressoDoTracado = &progresso), [](Progresso** p) { *p = nullptr; });
            rayTracing();
        });
    } catch (const Cancelamento&) {
        return false;
    }
    return true;
}

void Lumivar::etapaDoTracado(std::size_t indice) {
    if (progressoDoTracado == nullptr) {
        return;
    }
    // An index past the last name means that the stages are over and reports full progress.
    if (indice < etapasDoTracado::nomes.size()) {
        progressoDoTracado->etapa(std::string(etapasDoTracado::nomes[indice]));
    } else {
        progressoDoTracado->informa(1.0);
    }
}

void Lumivar::desenhaEm(Bitmap& destino, Progresso* progresso) {
    // The picture is drawn on a screen of its own, swapped in for the drawing and out again
    // whatever happens, so this display file's own pictures and buffers stay as they were.
    struct Troca {
        Lumivar& l;
        Tela outra;
        Troca(Lumivar& l, Bitmap& destino, Progresso* progresso) : l(l), outra(destino) {
            // From here on this->tela is the screen made for destino, and outra keeps the usual
            // one until the destructor swaps them back, after an exception too.
            std::swap(l.tela, outra);
            l.avisoSuspenso = true;
            l.progressoDoTracado = progresso;
        }
        Troca(const Troca&) = delete;
        Troca& operator=(const Troca&) = delete;
        ~Troca() {
            std::swap(l.tela, outra);
            l.avisoSuspenso = false;
            l.progressoDoTracado = nullptr;
        }
    } troca(*this, destino, progresso);
    // If drawing is suspended, redesenha returns at once and destino stays as it was.
    redesenha();
}

// A snapshot: take a new one after the window or the screen changes.
MapaDaTela Lumivar::mapaDaTela() const {
    return {window->getXMin(), window->getXMax(),         window->getYMin(),
            window->getYMax(), tela.geometria.ladoJanela, tela.geometria.margem};
}

int Lumivar::colunaViewport(float x) const {
    return mapaDaTela().coluna(x);
}

int Lumivar::linhaViewport(float y) const {
    return mapaDaTela().linha(y);
}

std::optional<std::array<int, 4>> Lumivar::retanguloNaTela(int indice) const {
    if (!indiceValido(indice)) {
        return std::nullopt;
    }
    // Starts inside out, so the first point sets all four sides. With no finite point it stays
    // that way and the test at the end gives nullopt.
    std::array<int, 4> r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const auto inclui = [this, &r](float xn, float yn, float zn) {
        if (!finitos({xn, yn, zn})) {
            return;
        }
        const auto [x, y] = posicaoNoViewport(xn, yn, zn);
        r = {std::min(r[0], x), std::min(r[1], y), std::max(r[2], x), std::max(r[3], y)};
    };
    const ObjetoGrafico& objeto = *objetos[static_cast<std::size_t>(indice)];
    if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        pontosDoObjeto::paraCadaVerticeDasFacetas(
            *t, [&inclui](const auto&, const auto& n) { inclui(n[0], n[1], n[2]); });
    }
    pontosDoObjeto::paraCada(objeto, [&inclui](const Ponto& p) {
        inclui(p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado());
    });
    const int margem = tela.geometria.margem;
    const int fim = margem + tela.geometria.ladoJanela;
    // Cut to the mapped square, 15 to 425 in the interactive viewport. An object lying between
    // columns 500 and 600 becomes 500 to 425, an inverted range, and so has no rectangle.
    r = {std::max(r[0], margem), std::max(r[1], margem), std::min(r[2], fim), std::min(r[3], fim)};
    if (r[0] > r[2] || r[1] > r[3]) {
        return std::nullopt;
    }
    return r;
}

bool Lumivar::pontoVisivel(float x, float y) const {
    return window->getXMin() <= x && x <= window->getXMax() && window->getYMin() <= y &&
           y <= window->getYMax();
}

Lumivar::CodigoRegiao Lumivar::codigoRegiao(float x, float y, float xmin, float xmax, float ymin,
                                            float ymax) {
    CodigoRegiao c{};
    // Written as a negation so that a NaN counts as outside. In a window from 0 to 1000, the point
    // (1200, -5) sets direita and abaixo.
    c[esquerda] = !(x >= xmin);
    c[direita] = x > xmax;
    c[abaixo] = !(y >= ymin);
    c[acima] = y > ymax;
    return c;
}

void Lumivar::desenhaReta(float x1, float y1, float z1, float x2, float y2, float z2) {
    // Gathered before projection and clipping, so both ends are kept even when the segment would
    // not be drawn.
    if (coleta != nullptr) {
        coleta->push_back({x1, y1, z1});
        coleta->push_back({x2, y2, z2});
        return;
    }
    if (!paralela) {
        // With neither end in front of the centre of projection there is nothing to see.
        if (!finitos({z1, z2}) || (!(z1 > 0.0f) && !(z2 > 0.0f))) {
            return;
        }
        // An end at or behind the centre of projection is taken just in front of it, so the
        // segment runs towards a far-away point in the direction of that end.
        if (!(z1 > 0.0f)) {
            // At distance 100 this makes q1 = 0.001, so an x of 3 is sent out to 3000.
            z1 = 0.1f;
        }
        if (!(z2 > 0.0f)) {
            z2 = 0.1f;
        }
        const float q1 = z1 / window->getDistanciaCOP();
        const float q2 = z2 / window->getDistanciaCOP();
        x1 = x1 / q1;
        y1 = y1 / q1;
        x2 = x2 / q2;
        y2 = y2 / q2;
    }
    if (clipping) {
        clipReta(x1, y1, x2, y2, window->getXMin(), window->getXMax(), window->getYMin(),
                 window->getYMax());
    } else {
        tracaReta(x1, y1, x2, y2);
    }
}

void Lumivar::tracaReta(float x1, float y1, float x2, float y2) {
    // The perspective division can overflow to infinity even from finite ends.
    if (!finitos({x1, y1, x2, y2})) {
        return;
    }
    tela.bitmap.movePara(colunaViewport(x1), linhaViewport(y1));
    tela.bitmap.linhaPara(colunaViewport(x2), linhaViewport(y2));
}

void Lumivar::clipReta(float x1, float y1, float x2, float y2, float xmin, float xmax, float ymin,
                       float ymax) {
    // An infinite end would turn the intersections into NaN.
    if (!finitos({x1, y1, x2, y2, xmin, xmax, ymin, ymax})) {
        return;
    }
    CodigoRegiao c1 = codigoRegiao(x1, y1, xmin, xmax, ymin, ymax);
    CodigoRegiao c2 = codigoRegiao(x2, y2, xmin, xmax, ymin, ymax);
    for (int passo = 0; passo < passosMaximosDoRecorte; ++passo) {
        if (interno(c1) && interno(c2)) {
            tracaReta(x1, y1, x2, y2);
            return;
        }
        if (!disjuntos(c1, c2)) {
            return;
        }
        // The first end is brought inside before the second is touched; each pass moves one end to
        // one side of the window.
        const bool primeiro = !interno(c1);
        const CodigoRegiao& c = primeiro ? c1 : c2;
        float x = 0.0f;
        float y = 0.0f;
        if (c[acima]) {
            // In a window from 0 to 1000, (200, 1400)-(600, 600) has its first end above: x = 200
            // + 400 * (-400) / (-800) = 400, so the end becomes (400, 1000) and the next pass
            // draws the segment.
            x = intersecao(x1, x2, y1, y2, ymax);
            // The limit itself is stored, not a computed value, so rounding cannot leave the end
            // just beyond this side.
            y = ymax;
        } else if (c[abaixo]) {
            x = intersecao(x1, x2, y1, y2, ymin);
            y = ymin;
        } else if (c[direita]) {
            y = intersecao(y1, y2, x1, x2, xmax);
            x = xmax;
        } else {
            y = intersecao(y1, y2, x1, x2, xmin);
            x = xmin;
        }
        if (primeiro) {
            x1 = x;
            y1 = y;
            // Computed again because the new end may still be beyond another side, as happens near
            // a corner.
            c1 = codigoRegiao(x1, y1, xmin, xmax, ymin, ymax);
        } else {
            x2 = x;
            y2 = y;
            c2 = codigoRegiao(x2, y2, xmin, xmax, ymin, ymax);
        }
    }
}

void Lumivar::desenhaWireFrame(const WireFrame& wireFrame) {
    // Each edge goes through desenhaReta, so projection, clipping and gathering apply here too;
    // the colour is the pen that redesenha set.
    wireFrame.paraCadaAresta([this](const Ponto& a, const Ponto& b) {
        desenhaReta(a.getXNormalizado(), a.getYNormalizado(), a.getZNormalizado(),
                    b.getXNormalizado(), b.getYNormalizado(), b.getZNormalizado());
    });
}
