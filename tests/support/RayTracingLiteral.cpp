/*
 * Renders the scene in two phases: every facet is scan-converted into a depth buffer that also
 * records which facet covers each pixel, then each covered pixel is shaded, with shadow rays tried
 * against the facets one by one. rayTracingLiteral allocates the buffers and Passo fills them.
 * Depth and facet buffers are indexed [column][row], the image [row][byte]. Rasterising and
 * shading work in viewport pixels and float, while podeSombrear works on normalised coordinates in
 * double. Regrouping the float operations can change results close to a threshold.
 */
#include "support/RayTracingLiteral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "objects/Objetotriangularizado.h"

namespace {

struct V {
    float x, y, z;
};

V menos(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V mais(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V vezes(V a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
float escalar(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V vetorial(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The sum is rounded to float before the root is taken in double, and the root is rounded to float
// again.
float modulo(V a) {
    const float s = a.x * a.x + a.y * a.y + a.z * a.z;
    return static_cast<float>(std::sqrt(static_cast<double>(s)));
}
// Keeps the result within -1 to 1, because acos gives NaN outside it and rounding can push the
// quotient just past 1. A vector of zero length makes the quotient 0 / 0; only NaN differs from
// itself, and that case counts as cosine 1, an angle of 0.
float cosseno(V a, V b) {
    const float c = escalar(a, b) / (modulo(a) * modulo(b));
    if (c != c) {
        return 1.0f;
    }
    if (c > 1.0f) {
        return 1.0f;
    }
    if (c < -1.0f) {
        return -1.0f;
    }
    return c;
}
// A facet of the world: its view and its object's index in the display file.
struct Faceta {
    VistaDoTriangulo t;
    std::uint32_t objeto;
};

// A point with those normalised coordinates in tracing space: its viewport column and row, and
// its depth scaled as the viewport's mapped square is scaled against the 439 one (410 pixels).
V tracado(const Lumivar& l, float x, float y, float z) {
    // The viewport position is integral, so vertices, lights and the eye all land on whole pixels
    // in tracing space; only the depth keeps a fraction.
    const auto [coluna, linha] = l.posicaoNoViewport(x, y, z);
    return {static_cast<float>(coluna), static_cast<float>(linha),
            z * l.getGeometria().escalaDoTracado()};
}
V tracado(const Lumivar& l, const Ponto& p) {
    return tracado(l, p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado());
}
V tracado(const Lumivar& l, const VistaDoPonto& p) {
    return tracado(l, p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado());
}

// A facet's three vertices in tracing space.
using VerticesNoTracado = std::array<V, 3>;
VerticesNoTracado noTracado(const Lumivar& l, const VistaDoTriangulo& f) {
    return {tracado(l, f.getPonto1()), tracado(l, f.getPonto2()), tracado(l, f.getPonto3())};
}

// 1, 2 or 0 as the system's test; where it gives 1, r is the ray parameter of the hit.
int intercepta(V d, const VerticesNoTracado& f, V p, float& r) {
    const V v0 = f[0];
    const V v1 = f[1];
    const V v2 = f[2];
    const V u = menos(v1, v0);
    const V v = menos(v2, v0);
    const V n = vetorial(u, v);
    const V w0 = menos(p, v0);
    // The plane holds the points q with n . (q - v0) = 0. Putting q = p + r * d into it gives r =
    // a / b.
    const float a = -escalar(n, w0);
    const float b = escalar(n, d);
    // The ray runs parallel to the plane, or nearly so. n is not normalised, so this limit also
    // depends on the facet's size. A facet of zero area has n = 0, which makes a and b zero and
    // ends here with 2, before the division by den below.
    if (std::fabs(static_cast<double>(b)) < 0.0001) {
        if (a == 0.0f) {
            return 2;
        }
        return 0;
    }
    // r counts in lengths of d. Zero or less means that the plane passes through the ray's start
    // or lies behind it.
    r = a / b;
    if (r <= 0.0f) {
        return 0;
    }
    const V i = mais(p, vezes(d, r));
    const V w = menos(i, v0);
    // Solves w = s * u + t * v for the hit point, which is inside when s >= 0, t >= 0 and s + t <=
    // 1. With u = (4, 0, 0), v = (0, 4, 0) and w = (1, 1, 0): uu = vv = 16, uv = 0, wu = wv = 4,
    // den = -256, so s = t = -64 / -256 = 0.25, a hit.
    const float uu = escalar(u, u);
    const float uv = escalar(u, v);
    const float vv = escalar(v, v);
    const float wu = escalar(w, u);
    const float wv = escalar(w, v);
    const float den = uv * uv - uu * vv;
    const float s = (uv * wv - vv * wu) / den;
    if (s < 0.0f || s > 1.0f) {
        return 0;
    }
    const float t = (uv * wu - uu * wv) / den;
    if (t < 0.0f || s + t > 1.0f) {
        return 0;
    }
    return 1;
}

// One pass over the scene. It keeps references to the scene and the result, so both must outlive
// it, and executa is its only entry point.
class Passo {
  public:
    Passo(Lumivar& l, ResultadoDoTracado& r, RegrasDoTracado g)
        : lumivar(l),
          res(r),
          regras(g),
          ultimo(l.getGeometria().ultimo()),
          escalaZ(l.getGeometria().escalaDoTracado()) {}

    void executa() {
        // -1 marks a pixel that no facet has covered; linha and the shading loop compare with
        // exactly this value, so the three places must change together. The rows and columns are
        // views, so writing through them reaches the buffers.
        for (const auto coluna : res.profundidade) {
            for (float& z : coluna) {
                z = -1.0f;
            }
        }
        for (const auto linha : res.imagem) {
            for (auto& byte : linha) {
                byte = 255;
            }
        }
        const auto& objetos = lumivar.getObjetos();
        // One list per object, empty for an object without facets, so that index i means the same
        // here as in getObjetos().
        noTracadoPorObjeto.assign(objetos.size(), {});
        for (std::size_t i = 0; i < objetos.size(); ++i) {
            const auto* o = dynamic_cast<const ObjetoTriangularizado*>(objetos[i].get());
            if (o == nullptr) {
                continue;
            }
            // The projected vertices are stored in iteration order and sombra fetches them by
            // getIndice(), so the two orders must agree. This loop has to finish before any
            // shading, because a shadow ray may meet any facet of any object.
            for (const VistaDoTriangulo t : o->getTriangulos()) {
                rasteriza({t, static_cast<std::uint32_t>(i)});
                // Projected once, as the system projects every vertex once per pass.
                noTracadoPorObjeto[i].push_back(noTracado(lumivar, t));
            }
        }
        const V olho = tracado(lumivar, *lumivar.getWindow().getCop());
        for (int x = 0; x <= ultimo; ++x) {
            for (int y = 0; y <= ultimo; ++y) {
                // Pixels that are still empty keep the white set above.
                if (res.profundidade[x][y] != -1.0f) {
                    const FacetaNoPixel q = res.objetoNoPixel[x][y];
                    // The static cast holds because linha stores only object indices that passed
                    // the dynamic_cast in the loop above.
                    const auto& o = static_cast<const ObjetoTriangularizado&>(*objetos[q.objeto]);
                    // The depth buffer holds normalised z, so it is scaled here to match the eye,
                    // the lights and the vertices, which tracado has already scaled.
                    cor(o.getTriangulos()[q.faceta],
                        {static_cast<float>(x), static_cast<float>(y),
                         res.profundidade[x][y] * escalaZ},
                        olho);
                }
            }
        }
    }

  private:
    // Fills row y from xL to xR, interpolating the depth. The caller must keep y within 0 to
    // ultimo; columns are clipped here. A span wholly to the right of the viewport gets xa > xb
    // and draws nothing.
    void linha(int y, float xL, float zL, float xR, float zR, const Faceta& f) {
        long long xa = static_cast<long long>(xL);
        if (xL < 0.0f) {
            xa = 0;
        }
        long long xb = static_cast<long long>(xR);
        if (xR >= static_cast<float>(ultimo + 1)) {
            xb = ultimo;
        }
        const float dz = zR - zL;
        float dt = 0.0f;
        // The steps are counted over the clipped columns. For xL = 3, xR = 7, zL = 2 and zR = 4,
        // dt is 0.25 and the depths are 2, 2.5, 3, 3.5 and 4. A span of one column keeps dt = 0,
        // which avoids a division by zero, and takes zL.
        if (xb != xa) {
            dt = 1.0f / static_cast<float>(xb - xa);
        }
        float t = 0.0f;
        for (long long x = xa; x <= xb; ++x) {
            const float z = zL + t * dz;
            // An empty pixel takes any depth. A covered one changes only for a strictly smaller
            // depth that is also above 1, so on a tie the facet drawn first stays.
            if (res.profundidade[x][y] == -1.0f || (z < res.profundidade[x][y] && z > 1.0f)) {
                res.profundidade[x][y] = z;
                res.objetoNoPixel[x][y] = {f.objeto, static_cast<std::uint32_t>(f.t.getIndice())};
            }
            t = t + dt;
        }
    }

    // A horizontal edge spans no rows; its slope becomes 0 instead of an infinity or NaN that
    // would spread into the columns and depths.
    static float divide(float a, long long b) { return b == 0 ? 0.0f : a / static_cast<float>(b); }

    // A vertex as the scan conversion takes it: its viewport pixel and its depth.
    struct P {
        long long x, y;
        float z;
    };
    P naTela(const VistaDoPonto& p) const {
        const auto [x, y] = lumivar.posicaoNoViewport(p.getXNormalizado(), p.getYNormalizado(),
                                                      p.getZNormalizado());
        return {x, y, p.getZNormalizado()};
    }

    // The top vertex (smallest row, then leftmost, then earliest), the bottom one (largest row,
    // the earliest of equal ones) and the last other one.
    static void ordena(const P (&v)[3], P& cima, P& meio, P& baixo) {
        // For rows 7, 2 and 5 this gives a = 1, c = 0 and b = 2. When all three rows are equal c
        // stays 0, and if vertex 0 is also the leftmost, a and c are the same vertex and b ends as
        // 2.
        int a = 0;
        for (int i = 1; i < 3; ++i) {
            if (v[i].y < v[a].y || (v[i].y == v[a].y && v[i].x < v[a].x)) {
                a = i;
            }
        }
        int c = 0;
        for (int i = 1; i < 3; ++i) {
            if (v[i].y > v[c].y) {
                c = i;
            }
        }
        int b = 0;
        for (int i = 0; i < 3; ++i) {
            if (i != a && i != c) {
                b = i;
            }
        }
        cima = v[a];
        meio = v[b];
        baixo = v[c];
    }

    // Calls the ordered vertices A (top), B (middle) and C (bottom) and draws two halves: from A
    // down to B's row, then from C up to the same row. Each half walks a left and a right edge,
    // adding one slope per row.
    void rasteriza(const Faceta& f) {
        const P v[3] = {naTela(f.t.getPonto1()), naTela(f.t.getPonto2()), naTela(f.t.getPonto3())};
        P pa{}, pb{}, pc{};
        ordena(v, pa, pb, pc);
        long long ax = pa.x, ay = pa.y;
        float az = pa.z;
        long long bx = pb.x, by = pb.y;
        float bz = pb.z;
        const long long cx = pc.x, cy = pc.y;
        const float cz = pc.z;
        long long yInicio = ay;
        long long yMeio = by;
        if (by >= ultimo + 1) {
            yMeio = ultimo;
        }
        // With A and B on one row, A is the left one. If C is not to the left of B, they trade
        // places so that the side test below sees B on the left. For A (0, 0), B (4, 0), C (6, 4)
        // the swap gives ax = 4 and bx = 0, and the second test sets abEsquerda. yInicio and yMeio
        // were taken before and stay as they are.
        if (ay == yMeio && cx >= bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(az, bz);
        }
        const float sACx = divide(static_cast<float>(cx - ax), cy - ay);
        const float sACz = divide(cz - az, cy - ay);
        const float sABx = divide(static_cast<float>(bx - ax), by - ay);
        const float sABz = divide(bz - az, by - ay);
        // Tells whether the path A-B-C is the left side. The first two tests cover B as the
        // leftmost column. The other two have B's column between those of A and C, where the
        // slopes decide: for A (5, 0), B (6, 2), C (9, 4), AC moves 1 column per row and AB 0.5,
        // so AB is on the left. Otherwise B is on the right.
        bool abEsquerda = false;
        if (bx <= cx && cx <= ax)
            abEsquerda = true;
        if (bx <= ax && ax <= cx)
            abEsquerda = true;
        if (cx <= bx && bx <= ax && sACx > sABx)
            abEsquerda = true;
        if (ax <= bx && bx <= cx && sACx > sABx)
            abEsquerda = true;

        float xE = static_cast<float>(ax), zE = az, xD = static_cast<float>(ax), zD = az;
        float sxE = abEsquerda ? sABx : sACx, szE = abEsquerda ? sABz : sACz;
        float sxD = abEsquerda ? sACx : sABx, szD = abEsquerda ? sACz : sABz;
        // Rows above the viewport are skipped in one step: ay = -3 moves both edges on by three
        // slopes and starts at row 0.
        if (yInicio < 0) {
            const float k = static_cast<float>(-yInicio);
            xE = xE + sxE * k;
            zE = zE + szE * k;
            xD = xD + sxD * k;
            zD = zD + szD * k;
            yInicio = 0;
        }
        // When A and B share a row this loop draws only A's pixel; the rest of that row comes from
        // the lower half, which climbs up to it.
        for (long long y = yInicio; y <= yMeio; ++y) {
            linha(static_cast<int>(y), xE, zE, xD, zD, f);
            xE = xE + sxE;
            zE = zE + szE;
            xD = xD + sxD;
            zD = zD + szD;
        }

        // The lower half climbs from C, so its slopes are negated: from C (9, 4) towards A (5, 0)
        // the column changes by -1 per row. When B and C share a row, the CB slope is 0 and the
        // upper half has already drawn that row in full.
        const float uCAx = -divide(static_cast<float>(cx - ax), cy - ay);
        const float uCAz = -divide(cz - az, cy - ay);
        const float uCBx = -divide(static_cast<float>(cx - bx), cy - by);
        const float uCBz = -divide(cz - bz, cy - by);
        sxE = abEsquerda ? uCBx : uCAx;
        szE = abEsquerda ? uCBz : uCAz;
        sxD = abEsquerda ? uCAx : uCBx;
        szD = abEsquerda ? uCAz : uCBz;
        xE = static_cast<float>(cx);
        zE = cz;
        xD = static_cast<float>(cx);
        zD = cz;
        long long y = cy;
        long long yFim = yMeio;
        if (yMeio < 0) {
            yFim = 0;
        }
        // Starts at the last visible row, with both edges moved on by the rows between it and C.
        if (cy >= ultimo + 1) {
            const float k = static_cast<float>(cy - ultimo);
            xE = xE + sxE * k;
            zE = zE + szE * k;
            xD = xD + sxD * k;
            zD = zD + szD * k;
            y = ultimo;
        }
        for (; y >= yFim; --y) {
            linha(static_cast<int>(y), xE, zE, xD, zD, f);
            xE = xE + sxE;
            zE = zE + szE;
            xD = xD + sxD;
            zD = zD + szD;
        }
    }

    // Truncates, so 0.5 gives 127. Negative values and NaN fail the comparison and give 0. The
    // mask would wrap values above 1, so cor clips its sums first.
    static unsigned char byte(float s) {
        if (s >= 0.0f) {
            return static_cast<unsigned char>(static_cast<long long>(s * 255.0f) & 0xFF);
        }
        return 0;
    }

    // Shades one pixel: p is its point in tracing space and olho the eye there. For each light it
    // adds a diffuse and a specular term, unless the light is blocked, and the ambient term.
    void cor(const VistaDoTriangulo& tri, V p, V olho) {
        const ObjetoTriangularizado& o = *tri.getObjeto();
        const Cor ka = o.getReflexaoAmbiente();
        const Cor kd = o.getReflexaoDifusa();
        const Cor ks = o.getReflexaoEspecular();
        const float n = o.getBrilho();
        const V normal{tri.getNormal().getX(), tri.getNormal().getY(), tri.getNormal().getZ()};
        const Cor ia = lumivar.getCorLuzAmbiente();
        V a{0, 0, 0};
        if (lumivar.getLuzAmbiente()) {
            a = {ka.getVermelho() * ia.getVermelho(), ka.getVerde() * ia.getVerde(),
                 ka.getAzul() * ia.getAzul()};
        }
        V s{0, 0, 0};
        for (const Ponto* lp : lumivar.getPontosDeLuz()) {
            const V l = tracado(lumivar, *lp);
            const Cor lc = lp->getCor();
            const V v1 = menos(p, l);
            const V v2 = menos(l, p);
            // sombra runs only while shadows are on, and it also writes the acne mark, so it is
            // called at most once per light and pixel.
            const bool sombreado = lumivar.getSombra() && sombra(tri, v2, p, *lp);
            V sp{0, 0, 0};
            if (lumivar.getLuzEspecular() && !sombreado) {
                const V e = menos(olho, p);
                const float r2g = lumivar.getRadianosParaGraus();
                // The highlight compares two angles to the normal: alfa for the direction from the
                // light to the point and beta for the one from the point to the eye. With alfa =
                // 150 and beta = 120 the difference is 30 degrees, and a brightness exponent of 2
                // gives cos(30)^2 = 0.75.
                const float alfa =
                    static_cast<float>(std::acos(static_cast<double>(cosseno(v1, normal)))) * r2g;
                const float beta =
                    static_cast<float>(std::acos(static_cast<double>(cosseno(e, normal)))) * r2g;
                const float delta = alfa - beta;
                float f = 0.0f;
                if (delta != 0.0f) {
                    const double potencia =
                        std::pow(std::cos(static_cast<double>(delta) *
                                          static_cast<double>(lumivar.getGrausParaRadianos())),
                                 static_cast<double>(n));
                    f = static_cast<float>(potencia);
                    // A difference above 90 degrees makes the cosine negative, and pow gives NaN
                    // for a negative base with a fractional exponent such as 12.5. Unless the rule
                    // makes it 0, the NaN spreads through the sums of all three channels, passes
                    // the clipping and is written as 0 by byte.
                    if (regras.especularIndefinidoNulo && potencia != potencia) {
                        f = 0.0f;
                    }
                }
                sp = {ks.getVermelho() * f, ks.getVerde() * f, ks.getAzul() * f};
            }
            V d{0, 0, 0};
            if (lumivar.getLuzDifusa() && !sombreado) {
                // v1 and v2 are opposite, so the larger cosine is the absolute value and a facet
                // is lit alike from both sides, whatever its winding. For normal (0, 0, 1) and v2
                // = (0, 0, -5), c2 is -1, c1 is 1 and c becomes 1.
                const float c1 = cosseno(normal, v1);
                const float c2 = cosseno(normal, v2);
                float c = c2;
                if (c1 > c2) {
                    c = c1;
                }
                if (c > 0.0f) {
                    d = {kd.getVermelho() * lc.getVermelho() * c, kd.getVerde() * lc.getVerde() * c,
                         kd.getAzul() * lc.getAzul() * c};
                }
            }
            // The ambient term is added inside the loop, once per light; with no lights the sum
            // stays 0 and the pixel is black.
            s = mais(mais(s, mais(d, sp)), a);
        }
        if (s.x > 1.0f)
            s.x = 1.0f;
        if (s.y > 1.0f)
            s.y = 1.0f;
        if (s.z > 1.0f)
            s.z = 1.0f;
        // Tracing rows are turned over: row 0 goes to the image's last row, ultimo. Each pixel is
        // three bytes in the order blue, green, red.
        const int row = ultimo - static_cast<int>(p.y);
        const int col = static_cast<int>(p.x);
        res.imagem[row][3 * col] = byte(s.z);
        res.imagem[row][3 * col + 1] = byte(s.y);
        res.imagem[row][3 * col + 2] = byte(s.x);
    }

    // The shadow ray from p along v2 against every facet but tri: blocked by a facet that the
    // acne rule keeps, or by any facet unless the rule is on. The rule ignores a facet that
    // cannot shadow tri in the scene (podeSombrear).
    bool sombra(const VistaDoTriangulo& tri, V v2, V p, const Ponto& luz) {
        // A blocker that the rule refuses does not end the search, because a later facet may be a
        // real one.
        bool ignorado = false;
        const auto& objetos = lumivar.getObjetos();
        for (std::size_t i = 0; i < objetos.size(); ++i) {
            const auto* outro = dynamic_cast<const ObjetoTriangularizado*>(objetos[i].get());
            if (outro == nullptr) {
                continue;
            }
            for (const VistaDoTriangulo f : outro->getTriangulos()) {
                float r = 0.0f;
                const auto& vertices = noTracadoPorObjeto[i][f.getIndice()];
                // tri is left out so that a facet does not shadow itself; only the result 1 counts
                // as a hit, not a ray lying in a facet's plane.
                if (f != tri && intercepta(v2, vertices, p, r) == 1) {
                    if (podeSombrear(tri, f, luz)) {
                        return true;
                    }
                    ignorado = true;
                }
            }
        }
        // Reached only when no real blocker was found, so the mark means that refused facets alone
        // stood in the way. It is set whether or not the rule is on; the rule only changes the
        // answer returned below.
        if (ignorado) {
            res.sombraSoDeAcne[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)] = 1;
        }
        return ignorado && !regras.semAcne;
    }

    // In the scene (normalised coordinates, in double): f cannot shadow tri from the light when
    // the light lies on the side of tri's plane that the eye sees, and either f lies wholly on
    // the other side of that plane (or in it), or tri lies wholly on the light's side of f's
    // plane (or in it) with no vertex farther from it than the light. A point lies in a plane
    // when within 2^-18 of the largest |coordinate| of the facets and points concerned.
    bool podeSombrear(const VistaDoTriangulo& tri, const VistaDoTriangulo& f,
                      const Ponto& luz) const {
        // About 3.8e-6, relative to the coordinates: with a largest coordinate of 4 the tolerance
        // is about 1.5e-5. lado gives distances multiplied by the normal's length, so each limit
        // is multiplied by norma too.
        const double q = 0x1p-18;
        const Plano meu(tri);
        const Plano outro(f);
        const D l{luz.getXNormalizado(), luz.getYNormalizado(), luz.getZNormalizado()};
        const double ladoDaLuz = meu.lado(l);
        double ladoDoOlho = -meu.n.z;  // parallel: the eye looks from far off towards +z
        double escalaDoOlho = 1.0;
        if (!lumivar.getParalela()) {
            ladoDoOlho = meu.lado({0.0, 0.0, 0.0});  // perspective: from the origin
            escalaDoOlho = meu.maior;
        }
        // The negated comparisons also catch NaN and a facet of zero area, where 0 > 0 is false.
        // Every case that cannot be decided returns true, which keeps the blocker.
        if (!(std::fabs(ladoDaLuz) > meu.norma * q * std::max(meu.maior, maior(l))) ||
            !(std::fabs(ladoDoOlho) > meu.norma * q * escalaDoOlho) ||
            (ladoDaLuz > 0.0) != (ladoDoOlho > 0.0)) {
            return true;
        }
        // The vertices of one facet are measured against the other's plane, so the tolerance must
        // cover the coordinates of both. The light's side is tested again with this larger scale.
        const double escala = std::max(meu.maior, outro.maior);
        // f behind tri's plane.
        if (std::fabs(ladoDaLuz) > meu.norma * q * std::max(escala, maior(l))) {
            bool atras = true;
            for (const D& v : outro.v) {
                // The sign is turned so that the light's side is positive; a vertex at or below
                // the tolerance counts as behind or in the plane.
                const double s = ladoDaLuz > 0.0 ? meu.lado(v) : -meu.lado(v);
                if (!(s <= meu.norma * q * escala)) {
                    atras = false;
                }
            }
            if (atras) {
                return false;
            }
        }
        // tri in front of f's plane, the light farther.
        const double ladoNoOutro = outro.lado(l);
        // With the light in f's plane there is no light's side to compare with.
        if (!(std::fabs(ladoNoOutro) > outro.norma * q * std::max(escala, maior(l)))) {
            return true;
        }
        for (const D& v : meu.v) {
            const double s = ladoNoOutro > 0.0 ? outro.lado(v) : -outro.lado(v);
            // All of tri must lie between f's plane and the light's height above it. With the
            // light at height 5, vertices at 1, 2 and 3 pass and the function returns false; one
            // at 6 returns true. Both heights carry the same factor norma, so they compare
            // directly.
            if (!(s >= -outro.norma * q * escala && s <= std::fabs(ladoNoOutro))) {
                return true;
            }
        }
        return false;
    }

    struct D {
        double x, y, z;
    };
    static double maior(const D& a) {
        return std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    }
    // A facet's plane in double. n keeps its full length, stored in norma, so a facet of zero area
    // needs no division and shows as norma = 0.
    struct Plano {
        D v[3];
        D n;
        double norma;
        double maior;

        explicit Plano(const VistaDoTriangulo& t) {
            const VistaDoPonto p[3] = {t.getPonto1(), t.getPonto2(), t.getPonto3()};
            for (int k = 0; k < 3; ++k) {
                v[k] = {p[k].getXNormalizado(), p[k].getYNormalizado(), p[k].getZNormalizado()};
            }
            const D u{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
            const D w{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
            n = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
            norma = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Passo:: is needed because the member maior hides the function of the same name.
            maior = std::max({Passo::maior(v[0]), Passo::maior(v[1]), Passo::maior(v[2])});
        }
        // n . (q - v0): the side of q, times norma.
        double lado(const D& q) const {
            return n.x * (q.x - v[0].x) + n.y * (q.y - v[0].y) + n.z * (q.z - v[0].z);
        }
    };

    Lumivar& lumivar;
    ResultadoDoTracado& res;
    RegrasDoTracado regras;
    int ultimo;     // the last row and column of the buffers: the viewport's side
    float escalaZ;  // from the 439 tracing space to this viewport's
    // Every facet's vertices in tracing space, by object (in the display file's order) and facet.
    std::vector<std::vector<VerticesNoTracado>> noTracadoPorObjeto;
};

}  // namespace

// Both loops in executa index columns and rows up to ultimo, so lado must be at least ultimo + 1.
// objetoNoPixel has a meaning only where the depth is not -1. The Passo lives just for this call,
// while the result belongs to the caller.
std::unique_ptr<ResultadoDoTracado> rayTracingLiteral(Lumivar& lumivar, RegrasDoTracado regras) {
    const GeometriaViewport& g = lumivar.getGeometria();
    const auto lado = static_cast<std::size_t>(g.tamanhoBitmap);
    auto resultado = std::make_unique<ResultadoDoTracado>(ResultadoDoTracado{
        Lumivar::Profundidade(lado, lado),
        Lumivar::Imagem(lado, static_cast<std::size_t>(g.bytesPorLinhaImagem)),
        Lumivar::ObjetoNoPixel(lado, lado, FacetaNoPixel{}), Grade<unsigned char>(lado, lado)});
    Passo(lumivar, *resultado, regras).executa();
    return resultado;
}
