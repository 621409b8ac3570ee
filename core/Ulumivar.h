#pragma once
// Lumivar: the display file. It owns every object of the world (in insertion order: an
// object's index here is its line in the main window's object list), the viewing window and
// the ray-tracing buffers, keeps the light points and the drawing switches, and redraws the
// whole world on demand: vector drawing goes to an offscreen bitmap one pixel larger than the
// viewport (440 x 440 for the 439 x 439 one) that is copied to the viewport in one step, or, in
// ray-tracing mode, the tracer's picture is shown. The viewport's side sets the geometry of the
// mapping, the bitmap and the buffers (GeometriaViewport).
// After every new picture in the viewport the owner's callback (setAvisoNovaImagem) is called.
// Drawing reads only normalised coordinates; normaliza recomputes them after every change of
// the world or the view except zooming. Indices outside the display file are ignored.
// Coordinates that are not finite (NaN, infinities) never draw anything.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/Cancelamento.h"
#include "base/Cor.h"
#include "base/Grade.h"
#include "base/Matriz.h"
#include "base/Pontosimples.h"
#include "base/Resultado.h"
#include "base/Tripla.h"
#include "core/Bitmap.h"
#include "core/DiferencasAvante.h"
#include "core/GeometriaViewport.h"
#include "core/MapaDaTela.h"
#include "core/Window.h"
#include "objects/ConteudoMundo.h"
#include "objects/MalhaDeFacetas.h"
#include "objects/Objetografico.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Wireframe.h"
#include "tracer/FacetaNaTela.h"
#include "tracer/FacetaNoPixel.h"
#include "tracer/TemposDoTracado.h"

class GeometriaObjeto;
class NormaisDosVertices;
class Progresso;
class ObjetoTriangularizado;
class TesteDeSombra;

class Lumivar {
  public:
    // The ray-tracing buffers, each tamanhoBitmap lines. profundidade and objetoNoPixel are
    // indexed [x][y] (viewport column first); objetoNoPixel names the facet by its object's
    // index in the display file and its own in the object; imagem holds rows of
    // bytesPorLinhaImagem bytes (1320 for the 439 viewport), bottom-up, three bytes per pixel in
    // the order blue, green, red.
    using Profundidade = Grade<float>;
    using Imagem = Grade<std::uint8_t>;
    using ObjetoNoPixel = Grade<FacetaNoPixel>;

    // Region code of a point against the window: left, right, below, above.
    using CodigoRegiao = std::array<bool, 4>;

    // The window's orientation rotations: rx = rotacaoX(anguloX - 90), ry = rotacaoY(anguloY -
    // 90), rz = rotacaoZ(anguloZ); the *Oposta ones turn by the opposite angles.
    struct Orientacao {
        Matriz rx, ry, rz;
        Matriz rxOposta, ryOposta, rzOposta;
    };

    // Draws the empty world once; viewport must outlive this object. Its width is the side of
    // the pictures (GeometriaViewport::deLado); the main window's is 439.
    explicit Lumivar(Bitmap& viewport);
    // A new world (switches at their defaults) that receives conteudo: its objects in order (a
    // point with the light mark also among the light points) and its ambient light colour when
    // it keeps one, all normalised. Nothing is drawn until the first redesenha (or enquadra), so
    // that what the caller sets first (anti-aliasing, threads) is in the first picture. Memory
    // that runs out throws std::bad_alloc, with nothing drawn.
    Lumivar(Bitmap& viewport, ConteudoMundo conteudo);
    Lumivar(const Lumivar&) = delete;
    Lumivar& operator=(const Lumivar&) = delete;
    ~Lumivar();

    // Called after every new picture in the viewport.
    void setAvisoNovaImagem(std::function<void()> aviso) { avisoNovaImagem = std::move(aviso); }
    // Runs the ray-traced pass of a redraw of the viewport: it is given the pass, runs it (on
    // any thread, with a Progresso on which the pass reports its stages, etapasDoTracado) and
    // returns once the pass has ended, throwing again what it threw. A pass cancelled on that
    // Progresso leaves the picture in the viewport as it was, and nothing is announced. Without
    // an executor (the default), and while desenhaEm draws elsewhere, the pass runs on the
    // calling thread.
    using ExecutorDoTracado = std::function<void(const std::function<void(Progresso&)>& passe)>;
    void setExecutorDoTracado(ExecutorDoTracado executor) {
        executorDoTracado = std::move(executor);
    }
    // How long the last redesenha took until its picture was in the viewport (read it from the
    // callback to know the cost of the picture just announced).
    std::chrono::steady_clock::duration getDuracaoDoUltimoDesenho() const {
        return duracaoDoUltimoDesenho;
    }

    // --- Display file -------------------------------------------------------------------------
    // Append (taking ownership), then normalise and redraw.
    void adicionaPonto(std::unique_ptr<Ponto> ponto);
    void adicionaReta(std::unique_ptr<Reta> reta);
    void adicionaWireFrame(std::unique_ptr<WireFrame> wireFrame);
    // Appends to the light points and the display file; no normalisation, no redraw.
    void adicionaPontoDeLuz(std::unique_ptr<Ponto> ponto);
    // For loaders: appends (taking ownership; a point with the light mark also to the light
    // points) with no normalisation and no redraw; the loader normalises once at the end.
    void acrescentaObjeto(std::unique_ptr<ObjetoGrafico> objeto);
    // Deletes the object at indice (and its entry among the light points), then redraws.
    void removeObjeto(int indice);
    // An object taken out of the display file, and whether it stood among the light points.
    struct ObjetoRetirado {
        std::unique_ptr<ObjetoGrafico> objeto;
        bool entreAsLuzes = false;
    };
    // Takes the object at indice out of the display file (and out of the light points) without
    // destroying it; no redraw. Nothing (a null objeto) for an index outside.
    ObjetoRetirado tiraObjeto(int indice);
    // Puts an object taken out back at indice (clamped to 0..the number of objects), and among
    // the light points when it stood there, at the place that keeps them in display-file order;
    // no normalisation, no redraw. A null objeto is ignored.
    void repoeObjeto(int indice, ObjetoRetirado retirado);
    // Puts the coordinates captured in geometria back into the object at indice (which must
    // have the shape it had when they were captured), then normalises.
    void restauraGeometria(int indice, const GeometriaObjeto& geometria);
    // Transforms the object at indice about its centre (world coordinates), then normalises.
    void transformaObjeto(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                          const TriplaOpcional& rotacao, int indice);
    void alternaAnimacao(int indice);
    // One animation step: every animated object turns 5 degrees about Y about its centre
    // (each with its own normalisation), then one more redraw; nothing without animated ones.
    void anima();
    // While suspended, redesenha draws and announces nothing (the steps of an animation that no
    // picture shows); the world and the view change as always.
    void setDesenhoSuspenso(bool valor) { desenhoSuspenso = valor; }
    const std::vector<std::unique_ptr<ObjetoGrafico>>& getObjetos() const { return objetos; }
    const std::vector<Ponto*>& getPontosDeLuz() const { return pontosDeLuz; }

    // --- View ---------------------------------------------------------------------------------
    void zoomIn(int passo);   // redraws without normalising
    void zoomOut(int passo);  // redraws without normalising
    // passo in percent of the window (see Window::move).
    void move(int passo, Direcao direcao);
    void rotacionaX(float graus);
    void rotacionaY(float graus);
    void rotacionaZ(float graus);
    // The centre of the box around the world coordinates of every object's points, the light
    // points left out (core/UlumivarQuadros.cpp); none when no point is finite.
    std::optional<Tripla> centroDosObjetos() const;
    // Turns the window by graus about the line through centro along the window's own vertical,
    // as rotacionaY turns it about its own centre (the facets' vectors turn the same way): the
    // window orbits centro, which stays where the picture shows it. Then normalises and redraws.
    void orbita(float graus, const Tripla& centro);
    // Turns the window by the first non-zero increment (already added to its angles), writes
    // the normalised coordinates of every object and of the window, and redraws.
    void normaliza(float gx, float gy, float gz);
    // The matrix that normaliza(0, 0, 0) applies to every object with the view as it is
    // (asking for it takes no identity: normaliza's own reckoning of the window's centre does).
    Matriz getMatrizDeNormalizacao() const;
    // normaliza(0, 0, 0) for a world whose objects from index `primeiro` on are already
    // normalised with getMatrizDeNormalizacao() (new ones, normalised as they were made): those
    // are left as they are.
    void normalizaMenosOsNovos(std::size_t primeiro);
    Orientacao orientacaoDaWindow() const;
    // Sets the window so that everything the world draws is in view, keeping the window's
    // orientation and the projection (Window::enquadra), then normalises and redraws. Light
    // points are left out of the box unless the world has nothing else to show. false, with
    // nothing changed and nothing drawn, for a world with nothing to show.
    bool enquadra();
    // Whether anything the world draws (light points too) shows inside the mapped window,
    // clear of the red frame by more than margemDoQuadro pixels, with the view as it is.
    bool algoEmVista();
    static constexpr int margemDoQuadro = 2;
    // enquadra() when nothing is in view (algoEmVista); true when it framed the world.
    bool enquadraSeNadaEmVista();
    // Puts the window back as the display file started it (corners, centre of projection and
    // angles); the facets' vectors, which turn with every turn of the window, turn back by all
    // those turns. Then normalises and redraws.
    void vistaInicial();
    // The normalised coordinates of the ends of everything the world draws (points, segment
    // ends, the chords of curves and surfaces; of a triangulated object, each vertex that a facet
    // reaches, once), as the next redraw would take them; nothing is drawn.
    std::vector<Tripla> pontosDesenhados();
    // The same for the objects other than light points.
    std::vector<Tripla> pontosDesenhadosSemLuzes();
    // --- Navigation by the hand (core/UlumivarOrbita.cpp) --------------------------------------
    // The point an orbit turns about, in world coordinates: the centre of the box of what is
    // drawn inside the mapped window (light points left out), or of everything drawn when
    // nothing is inside, or the window's centre for a world with nothing to draw.
    Tripla alvoDaOrbita();
    // The picked point under viewport pixel (coluna, linha): in ray-tracing mode, the point of
    // the facet the depth buffer holds there; otherwise, or with nothing there, none.
    std::optional<Tripla> pontoSobOPixel(int coluna, int linha) const;
    // Turns the window about alvo (world coordinates) by grausY about its own Y axis and then
    // grausX about its X axis, as the turn buttons do (the facets' vectors turn with it), and
    // moves it so that alvo stays where it was on the screen, at the same depth. Normalises and
    // redraws once.
    void orbita(float grausX, float grausY, const Tripla& alvo);
    // Moves the window across the line of sight so that the point drawn under pixel (deColuna,
    // deLinha) comes under (paraColuna, paraLinha); the point's depth is the depth buffer's in
    // ray-tracing mode, else the orbit target's. Normalises and redraws.
    void arrasta(int deColuna, int deLinha, int paraColuna, int paraLinha);
    // Zooms in (passo > 0) or out (passo < 0) by |passo| percent as zoomIn and zoomOut do, and
    // moves the window across the line of sight so that the point under pixel (coluna, linha),
    // at the depth arrasta takes, stays under it. Normalises and redraws (also when the zoom
    // was refused, without moving).
    void zoomNoCursor(int passo, int coluna, int linha);
    // The world point at normalised depth profundidade that shows in the middle of pixel
    // (coluna, linha), with the view as it is.
    Tripla pontoDoPixel(int coluna, int linha, float profundidade) const;
    // The normalised coordinates of a world point with the view as it is.
    Tripla normalizado(const Tripla& mundo) const;
    // Where a normalised point shows, as fractions of the mapped window (0 at xmin, 1 at xmax;
    // 0 at ymin, 1 at ymax).
    std::array<double, 2> fracaoNaJanela(const Tripla& normalizado) const;

    // --- Picking (core/UlumivarEscolha.cpp) ----------------------------------------------------
    // The index of the object drawn under viewport pixel (coluna, linha): in ray-tracing mode
    // the one whose facet the depth buffer holds there (the nearest); in vector mode the one
    // whose point, segment, curve chord or facet edge passes nearest to the pixel's middle, no
    // farther than raioDaEscolha pixels (of two as near, the one drawn later, on top). None
    // when nothing is there.
    std::optional<std::size_t> objetoSobOPixel(int coluna, int linha);
    static constexpr double raioDaEscolha = 3.0;

    Window& getWindow() { return *window; }
    const Window& getWindow() const { return *window; }

    // --- Switches -----------------------------------------------------------------------------
    void setClipping(bool valor) { clipping = valor; }
    bool getClipping() const { return clipping; }
    // Sets the projection, normalises (which redraws) and redraws once more.
    void setParalela(bool valor);
    bool getParalela() const { return paralela; }
    void setModoRayTracing(bool valor) { modoRayTracing = valor; }
    bool getModoRayTracing() const { return modoRayTracing; }
    void setLuzAmbiente(bool valor) { luzAmbiente = valor; }
    bool getLuzAmbiente() const { return luzAmbiente; }
    void setLuzDifusa(bool valor) { luzDifusa = valor; }
    bool getLuzDifusa() const { return luzDifusa; }
    void setLuzEspecular(bool valor) { luzEspecular = valor; }
    bool getLuzEspecular() const { return luzEspecular; }
    void setSombra(bool valor) { sombra = valor; }
    // Smooth shading (off by default): a facet's normal at a pixel is interpolated from normals
    // at its vertices made from the facets (NormaisDosVertices) instead of its own vector.
    void setSombreamentoSuave(bool valor) { sombreamentoSuave = valor; }
    bool getSombreamentoSuave() const { return sombreamentoSuave; }
    // The switches a new world starts with, put back: vector mode, no clipping and parallel
    // projection (which normalises and redraws). The light switches are left alone. (The window
    // does so on its world after a scene that could not be read.)
    void interruptoresDeMundoNovo();
    // Worker threads of the ray tracer's pass; 0 (the default): every core the process may run
    // on. The picture never depends on it.
    void setThreads(int valor) { threads = valor; }
    int getThreads() const { return threads; }
    bool getSombra() const { return sombra; }
    void setValorK(float valor) { valorK = valor; }
    float getValorK() const { return valorK; }
    void setCorLuzAmbiente(const Cor& c) { corLuzAmbiente.atribui(c); }
    const Cor& getCorLuzAmbiente() const { return corLuzAmbiente; }
    float getGrausParaRadianos() const { return grausParaRadianos; }
    float getRadianosParaGraus() const { return radianosParaGraus; }

    // --- Drawing ------------------------------------------------------------------------------
    void redesenha();
    // Shows imagem in the viewport: row r on viewport line lado - 1 - r (438 - r).
    void desenhaImagem();
    const Bitmap& getBitmap() const { return tela.bitmap; }
    const GeometriaViewport& getGeometria() const { return tela.geometria; }
    // Draws the world as it stands onto destino, a square viewport of another side, just as a
    // display file built on it would (vector drawing or a ray-traced pass, by the mode). This
    // display file's viewport, bitmap and buffers are left as they were and no new picture is
    // announced; the points' viewport positions are those of the picture drawn last. A
    // ray-traced pass reports its stages on progresso, when given, and stops with Cancelamento
    // when it is cancelled (destino then partly drawn).
    void desenhaEm(Bitmap& destino, Progresso* progresso = nullptr);
    // Anti-aliasing (core/UlumivarSuavizacao.cpp): with k from 2 to suavizacao::maximo, every
    // picture of the viewport is drawn by desenhaEm at k times its side and averaged in blocks
    // of k x k (suavizacao::reduz), through the executor for a ray-traced one; 1 (the default)
    // draws as always.
    void setSuavizacao(int k) { suavizacao = k; }
    int getSuavizacao() const { return suavizacao; }
    // desenhaEm drawn with k x k samples per pixel of destino (k = 1: desenhaEm itself).
    void desenhaSuavizadoEm(Bitmap& destino, int k, Progresso* progresso = nullptr);

    // Viewport mapping of projected normalised coordinates onto columns and rows
    // margem..margem + ladoJanela (15..425).
    int colunaViewport(float x) const;
    int linhaViewport(float y) const;
    // The same mapping with the window's extents as they are now, for many points.
    MapaDaTela mapaDaTela() const;
    // The projection of the view for the ray tracer: the viewport pixel (column, row) of a point
    // of those normalised coordinates: x and y divided by z / distanciaCOP in perspective (both 0
    // when that quotient is 0), then mapped by colunaViewport and linhaViewport.
    std::array<int, 2> posicaoNoViewport(float x, float y, float z) const {
        return posicaoNoViewport(mapaDaTela(), x, y, z);
    }
    std::array<int, 2> posicaoNoViewport(const MapaDaTela& mapa, float x, float y, float z) const {
        if (!paralela) {
            const float q = z / window->getDistanciaCOP();
            if (q == 0.0f) {
                x = 0.0f;
                y = 0.0f;
            } else {
                x = x / q;
                y = y / q;
            }
        }
        return {mapa.coluna(x), mapa.linha(y)};
    }
    std::array<int, 2> posicaoNoViewport(const Ponto& p) const {
        return posicaoNoViewport(p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado());
    }
    bool pontoVisivel(float x, float y) const;
    // The smallest rectangle of viewport pixels {left, top, right, bottom} (all included) that
    // holds the viewport positions of the defining points of the object at indice, cut to the
    // mapped square; none for an index outside, an object with no point of finite normalised
    // coordinates, or one wholly outside the square.
    std::optional<std::array<int, 4>> retanguloNaTela(int indice) const;
    static CodigoRegiao codigoRegiao(float x, float y, float xmin, float xmax, float ymin,
                                     float ymax);
    // Projects (perspective mode), clips (when clipping is on) and draws one segment.
    void desenhaReta(float x1, float y1, float z1, float x2, float y2, float z2);
    // Maps and draws one projected segment (end pixel left out).
    void tracaReta(float x1, float y1, float x2, float y2);
    // Cohen-Sutherland against the rectangle, then tracaReta of the visible part.
    void clipReta(float x1, float y1, float x2, float y2, float xmin, float xmax, float ymin,
                  float ymax);
    void desenhaWireFrame(const WireFrame& wireFrame);

    // --- Curves and surfaces (core/UlumivarCurvas.cpp) ----------------------------------------
    // Append (taking ownership), normalise and redraw, then draw the new object once more onto
    // the offscreen bitmap with the pen as the redraw left it (in vector mode the object's own
    // colour); that drawing shows only with the next redraw.
    void adicionaCurva(std::unique_ptr<Curva> curva);
    void adicionaSuperficie(std::unique_ptr<Superficie> superficie);
    // Every segment with the step count that the window's normalised width gives the curve.
    void desenhaCurva(const Curva& curva);
    // `passos` chords of one cubic from its forward-difference state, through desenhaReta.
    void desenhaDiferencasAvante(const diferencasAvante::Estado& estado, int passos);
    // Every patch as 26 + 26 curves of 25 chords.
    void desenhaSuperficie(const Superficie& superficie);

    // --- Ray tracing (core/UlumivarRayTracing.cpp) --------------------------------------------
    // One complete pass into the buffers; redesenha calls it in ray-tracing mode.
    void rayTracing();
    // How long each stage of the last pass took.
    const TemposDoTracado& getTemposDoTracado() const { return temposDoTracado; }
    // The shadow test of the passes (none before the first), kept from one pass to the next.
    const TesteDeSombra* getTesteDeSombra() const { return testeDeSombra.get(); }
    Profundidade& getProfundidade() { return tela.buffers->profundidade; }
    const Profundidade& getProfundidade() const { return tela.buffers->profundidade; }
    Imagem& getImagem() { return tela.buffers->imagem; }
    const Imagem& getImagem() const { return tela.buffers->imagem; }
    ObjetoNoPixel& getObjetoNoPixel() { return tela.buffers->objetoNoPixel; }
    const ObjetoNoPixel& getObjetoNoPixel() const { return tela.buffers->objetoNoPixel; }
    // Appends (taking ownership) and draws the object's facets once more onto the offscreen
    // bitmap, with the pen as it is; no normalisation, no redraw.
    void adicionaObjetoTriangularizado(std::unique_ptr<ObjetoTriangularizado> objeto);
    // Every facet as a wireframe, in order.
    void desenhaObjetoTriangularizado(const ObjetoTriangularizado& objeto);
    // Every depth to -1.0 (nothing there) and every byte of the picture to 255 (white).
    void limpaBuffers();
    // Scan conversion of one facet as projected (its vertices' viewport positions and
    // normalised depths; smaller is nearer) into profundidade and objetoNoPixel, filling only
    // the rows [primeiraLinha, fimDasLinhas).
    void rasterizaFaceta(const FacetaNaTela& faceta, int primeiraLinha, int fimDasLinhas);
    // Shades every pixel that a facet covers, into imagem; the pixels are spread over all
    // cores and the shadow test is accelerated, with the very bytes of the plain way.
    void iluminaPixels();
    // Bounds of |x|, |y| and |z| of the shading points of the depth buffer.
    std::array<float, 3> limiteDosPontos() const;
    // The eye in homogeneous normalised coordinates, as LadoDaLuz takes it: a point for a
    // perspective projection, the direction towards the eye for a parallel one.
    std::array<double, 4> olhoNaCena() const;
    static PontoSimples produtoVetorial(const PontoSimples& a, const PontoSimples& b);
    static float produtoEscalar(const PontoSimples& a, const PontoSimples& b);
    static float cossenoEntre(const PontoSimples& a, const PontoSimples& b);
    // In degrees, 0 to 180.
    float anguloEntre(const PontoSimples& a, const PontoSimples& b) const;
    // A point in tracing space: (its viewport column, its viewport row, zNormalizado * escalaZ),
    // where escalaZ is the viewport's escalaDoTracado (1 at 439), so that every size traces the
    // 439 space scaled alike on all three axes.
    PontoSimples pontoNoTracado(const Ponto& p) const;
    PontoSimples pontoNoTracado(const MalhaDeFacetas::Coordenadas& normalizadas) const;

    // --- World file (core/UlumivarMundo.cpp) --------------------------------------------------
    struct MundoCarregado {
        std::size_t objetos = 0;
        // The ambient light colour that the file keeps (none in files older than 202).
        std::optional<Cor> corLuzAmbiente;
    };
    // Appends the objects of a world file in file order (light points also to the light
    // points), with the colours the file keeps (black from files older than 202) and not
    // animated, then normaliza(0, 0, 0) and redesenha(); nothing is drawn in between. The
    // ambient light is not changed: opening a world (a new display file) sets it from what this
    // gives, adding objects to a world leaves it. All or nothing: on any error nothing is
    // appended, nothing is drawn and the error says why.
    Resultado<MundoCarregado> carregaMundo(const std::string& arquivo);
    // The reading half of carregaMundo, which touches no display file (it may run on a thread of
    // its own while the world in use is drawn): the step "Lendo mundo..." is reported on
    // progresso, and a cancelled progresso gives Cancelamento.
    static std::variant<ConteudoMundo, ErroMundo, Cancelamento> leMundo(const std::string& arquivo,
                                                                        Progresso& progresso);
    // The other half: appends what leMundo read (arquivo names it in a message), as carregaMundo
    // does.
    Resultado<MundoCarregado> acrescentaMundo(ConteudoMundo conteudo, const std::string& arquivo);
    // From now on the pictures go to outro, a viewport of the same side, which receives the
    // picture shown now; nothing is redrawn or announced. A world built on a viewport of its own
    // (on another thread) is moved so onto the one on screen.
    void mudaViewport(Bitmap& outro);
    // From now on the pictures go to outro, a viewport of any side: the mapping, the offscreen
    // bitmap and the ray-tracing buffers take its side's geometry (GeometriaViewport::deLado,
    // as a picture drawn at that size); then redraws.
    void mudaLadoDoViewport(Bitmap& outro);
    // Writes the whole display file and the ambient light colour (a world whose objects are all
    // black under a white ambient light is written in the older layout without colours). The
    // previous file is replaced only once the new one is completely on the disk; on any error
    // it stays as it was. Gives the number of bytes.
    Resultado<std::size_t> salvaMundo(const std::string& arquivo) const;
    // The same bytes onto a descriptor already open (standard output), written in place; nome
    // stands for it in messages.
    Resultado<std::size_t> salvaMundoNoDescritor(int fd, const std::string& nome) const;

  private:
    struct BuffersRayTracing {
        explicit BuffersRayTracing(const GeometriaViewport& g);
        Profundidade profundidade;
        Imagem imagem;
        ObjetoNoPixel objetoNoPixel;
    };
    // What the pictures are drawn on: the viewport, its geometry, the offscreen bitmap and the
    // ray-tracing buffers of that size.
    struct Tela {
        explicit Tela(Bitmap& viewport);
        Bitmap* viewport;
        GeometriaViewport geometria;
        Bitmap bitmap;
        std::unique_ptr<BuffersRayTracing> buffers;
    };

    // Where one end of a segment lands, as desenhaReta and tracaReta find it without clipping:
    // the normalised depth finite and in front of the centre of projection (perspective
    // mode), the projected x and y finite, and then their pixel.
    struct PontaNaTela {
        bool profundidadeFinita;
        bool naFrente;
        bool finita;
        int coluna;
        int linha;
    };
    // desenhaReta between two ends found by pontaNaTela, clipping off, onto superficie.
    void tracaEntre(const PontaNaTela& a, const PontaNaTela& b, Bitmap& superficie) const;
    // The facets of an object with clipping off, as desenhaWireFrame of each would draw them:
    // each vertex taken to the screen once, and a big object's facets half on another core onto
    // a surface of its own whose pen strokes are then taken over (one pen colour for the whole
    // object, so the picture is the one of drawing them all in order).
    void desenhaMalha(const MalhaDeFacetas& malha);
    // pontaNaTela of a point with those normalised coordinates.
    PontaNaTela pontaNaTela(float x, float y, float z) const {
        return pontaNaTela(mapaDaTela(), x, y, z);
    }
    PontaNaTela pontaNaTela(const MapaDaTela& mapa, float x, float y, float z) const;

    void adiciona(std::unique_ptr<ObjetoGrafico> objeto);
    bool indiceValido(int indice) const;
    void desenhaObjeto(const ObjetoGrafico& objeto);
    // The object of the facet that the depth buffer holds at the pixel, or none.
    const ObjetoGrafico* objetoDoPixel(int coluna, int linha) const;
    // How far (in pixels) the drawing of objeto passes from the pixel's middle; infinity when
    // it draws nothing on the screen.
    double distanciaNaTela(const ObjetoGrafico& objeto, double x, double y);
    // Moves the window across the line of sight so that the world point shows at fractions
    // (u, v) of the mapped window, then normalises and redraws.
    void levaA(const Tripla& mundo, double u, double v);
    float profundidadeNoPixel(int coluna, int linha);
    // The normalised point at depth profundidade that shows at fractions (u, v) of the window.
    Tripla normalizadoNaFracao(double u, double v, float profundidade) const;
    // The fractions of the mapped window at the middle of a pixel.
    std::array<double, 2> fracaoDoPixel(int coluna, int linha) const;
    std::vector<Tripla> coletaPontos(bool comLuzes);
    void desenhaPonto(const Ponto& ponto);
    // What normaliza does before its redraw.
    void calculaNormalizadas(float gx, float gy, float gz);
    Tripla pontoDeReferencia() const;
    Matriz giroDaWindow(const Tripla& p, const Orientacao& o, float gx, float gy, float gz) const;
    // The two halves of the turn of the facets' vectors when the window turns: the record of
    // the turn, then (for every object, after its normalisation) the vectors themselves.
    void giraVetoresAntes(const Orientacao& o, float gx, float gy, float gz);
    void giraVetoresDepois(ObjetoGrafico& objeto, const Orientacao& o, float gx, float gy,
                           float gz);
    // The pass's stages before the shading: the viewport positions of every facet's vertices
    // into facetasNaTela (and, with comFaces, the shadow test's facets in the same order: a
    // facet's number in the pass is its place there); then the depth pass over them, in bands
    // of rows, several per thread, each band over the facets listed under it.
    void projetaFacetas(bool comFaces, int numeroDeThreads);
    void passoDeProfundidade(int numeroDeThreads);
    struct Faixas;
    void listaFacetasPorFaixa(const Faixas& faixas, int numeroDeThreads);
    // Where the depth pass draws the rows [primeira, fim) of a band: the depth and facet of column
    // x, row y at x (fimDaGuardada - inicioDaGuardada) + y - inicioDaGuardada of the arrays, which
    // hold the rows [inicioDaGuardada, fimDaGuardada).
    struct DestinoDaFaixa {
        float* profundidade;
        FacetaNoPixel* objeto;
        int inicioDaGuardada;
        int fimDaGuardada;
        int primeira;
        int fim;
    };
    void rasterizaFaceta(const FacetaNaTela& faceta, const DestinoDaFaixa& destino);
    void copiaFaixa(const DestinoDaFaixa& faixa);
    // The depths and facets of a band drawn on its own (kept for their memory only).
    struct RascunhoDaFaixa {
        std::vector<float> profundidades;
        std::vector<FacetaNoPixel> objetos;
        DestinoDaFaixa paraFaixa(int primeira, int fim, int lado);
    };
    class RascunhosDasFaixas;
    // The triangulated objects of the display file, in order, with their indices there, and
    // each one's first facet's number in the pass.
    void numeraFacetas();
    // With smooth shading, the vertex normals of the facets that the depth pass left in view.
    void preparaNormaisSuaves();
    // The shadow test's facets, when the projection did not lay them out.
    void juntaFacesDeSombra(int numeroDeThreads);
    // The stages of iluminaPixels: the shadow rays of every covered pixel into sombrasDoPasso,
    // then the colour of every covered pixel.
    void marcaSombras(int numeroDeThreads);
    // cobertosAntesDaColuna from the depth buffer; returns limiteDosPontos.
    std::array<float, 3> contaCobertos(int numeroDeThreads);
    void sombreiaPixels(int numeroDeThreads);
    // The colour of the pixel P of facet f of object o (numero in the pass), with the shadow
    // test given, written into imagem: sombreado(luz) answers for the light at index luz of
    // pontosDeLuz.
    template <typename TesteSombra>
    void corDoPixel(const ObjetoTriangularizado& o, std::size_t f, std::uint32_t numero,
                    const PontoSimples& p, const PontoSimples& olho, const TesteSombra& sombreado);
    void mostraNoViewport();
    // redesenha with anti-aliasing.
    void redesenhaSuavizado();
    void avisaNovaImagem();
    // The ray-traced pass of redesenha, through the executor when there is one; false when it
    // was cancelled.
    bool tracaParaOViewport();
    // The pass reports the start of the stage at indice of etapasDoTracado, or (indice past the
    // last) its end, on progressoDoTracado when there is one.
    void etapaDoTracado(std::size_t indice);

    Tela tela;
    std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
    std::unique_ptr<Window> window;
    bool clipping = false;
    bool paralela = true;
    Cor corLuzAmbiente{1.0f, 1.0f, 1.0f};
    std::vector<Ponto*> pontosDeLuz;
    // The shadow test of the ray tracer, kept between passes for its memory only.
    std::unique_ptr<TesteDeSombra> testeDeSombra;
    // The answers of the pass's shadow rays, one bit per covered pixel and light (kept for its
    // memory only), and the covered pixels in the columns before each column.
    std::vector<std::uint64_t> sombrasDoPasso;
    std::vector<std::size_t> cobertosAntesDaColuna;
    // Every facet of the pass as projected, in the order of the objects and their facets (kept
    // for its memory only); facesDoPasso: the shadow test's facets were laid out with them.
    std::vector<FacetaNaTela> facetasNaTela;
    // The depth pass's bands (kept for their memory only): the facets that fill each, by their
    // place in facetasNaTela, band after band, band b's from inicioDasFaixas[b]; and the
    // slices' counts and places per band.
    std::vector<std::uint32_t> facetasDasFaixas;
    std::vector<std::size_t> inicioDasFaixas;
    std::vector<std::size_t> lugarDasFatias;
    // The depth pass's bands' own buffers, one per thread.
    std::vector<RascunhoDaFaixa> rascunhosDasFaixas;
    // The pass's triangulated objects (numeraFacetas): each with its index in the display
    // file; and by that index, the number in the pass of the object's first facet.
    std::vector<std::pair<std::uint32_t, const ObjetoTriangularizado*>> tracados;
    std::vector<std::uint32_t> primeiraFacetaNoPasso;
    bool facesDoPasso = false;
    TemposDoTracado temposDoTracado;
    bool modoRayTracing = false;
    float valorK = 0.01f;
    bool luzAmbiente = true;
    bool luzDifusa = true;
    bool luzEspecular = true;
    float grausParaRadianos = 0.01745329238474369f;
    float radianosParaGraus = 57.295780181884766f;
    bool sombra = true;
    bool sombreamentoSuave = false;
    // The vertex normals of the last pass with smooth shading (none without it).
    std::shared_ptr<const NormaisDosVertices> normaisSuaves;
    int threads = 0;
    // All the turns of the facets' vectors that the window's turns made, one after the other.
    Matriz giroDosVetores = Matriz::identidade();
    // While set, drawing only collects the points it would draw (pontosDesenhados).
    std::vector<Tripla>* coleta = nullptr;
    std::function<void()> avisoNovaImagem;
    ExecutorDoTracado executorDoTracado;
    // Where the pass running now reports its stages, if anywhere.
    Progresso* progressoDoTracado = nullptr;
    bool avisoSuspenso = false;  // while desenhaEm draws elsewhere
    bool desenhoSuspenso = false;
    int suavizacao = 1;
    std::chrono::steady_clock::time_point inicioDoDesenho = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration duracaoDoUltimoDesenho{};
};
