/*
 * Looks for the first difference between two readings, going down from the outcome to the scene,
 * its objects, their facets and the facets' points. The mesmo and mesma functions answer yes or
 * no, the diferenca overloads return a text or nothing, and each level puts its own index in front
 * of the text from below. Sizes are compared before elements, so one index serves both sides in
 * the loops.
 */
#include "support/ComparaCenas.h"

#include <bit>
#include <cstdint>
#include <sstream>

namespace {

// Comparing bits tells 0.0 from -0.0 and lets a not-a-number equal itself when its bits match; ==
// would do the opposite in both cases.
bool mesmo(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool mesma(const Cor& a, const Cor& b) {
    return mesmo(a.getVermelho(), b.getVermelho()) && mesmo(a.getVerde(), b.getVerde()) &&
           mesmo(a.getAzul(), b.getAzul());
}

std::string descreve(const Ponto* p) {
    if (p == nullptr) {
        return "(nenhum)";
    }
    // The stream prints six significant digits by default, so two values that differ only in their
    // last bits, such as 0.1f and the next float, can look alike in a reported difference.
    std::ostringstream s;
    s << '"' << p->getNome() << "\" (" << p->getX() << ", " << p->getY() << ", " << p->getZ()
      << ", " << p->getW() << ") cor (" << p->getCor().getVermelho() << ", "
      << p->getCor().getVerde() << ", " << p->getCor().getAzul() << ") luz " << p->ehLuz();
    return s.str();
}

bool mesmo(const Ponto* a, const Ponto* b) {
    // Two null pointers are equal, and a null never equals a point; past this test both can be
    // dereferenced.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->getNome() == b->getNome() && mesmo(a->getX(), b->getX()) &&
           mesmo(a->getY(), b->getY()) && mesmo(a->getZ(), b->getZ()) &&
           mesmo(a->getW(), b->getW()) && mesma(a->getCor(), b->getCor()) &&
           a->ehLuz() == b->ehLuz();
}

std::string descreve(const VistaDoPonto& p) {
    std::ostringstream s;
    s << '"' << p.getNome() << "\" (" << p.getX() << ", " << p.getY() << ", " << p.getZ() << ", "
      << p.getW() << ") luz " << p.ehLuz();
    return s.str();
}

// Colour takes no part here, unlike in the overload for Ponto pointers.
bool mesmo(const VistaDoPonto& a, const VistaDoPonto& b) {
    return a.getNome() == b.getNome() && mesmo(a.getX(), b.getX()) && mesmo(a.getY(), b.getY()) &&
           mesmo(a.getZ(), b.getZ()) && mesmo(a.getW(), b.getW()) && a.ehLuz() == b.ehLuz();
}

std::optional<std::string> diferenca(const VistaDoTriangulo& a, const VistaDoTriangulo& b) {
    if (a.getNome() != b.getNome()) {
        return "nome da faceta: " + a.getNome() + " / " + b.getNome();
    }
    // Positions 0 to 2 are the corners and 3 is the vector, so "ponto 3" in a message means the
    // facet's vector.
    const VistaDoPonto pa[] = {a.getPonto1(), a.getPonto2(), a.getPonto3(), a.getVetor()};
    const VistaDoPonto pb[] = {b.getPonto1(), b.getPonto2(), b.getPonto3(), b.getVetor()};
    for (int i = 0; i < 4; ++i) {
        if (!mesmo(pa[i], pb[i])) {
            return "ponto " + std::to_string(i) + " da faceta: " + descreve(pa[i]) + " / " +
                   descreve(pb[i]);
        }
    }
    return std::nullopt;
}

std::optional<std::string> diferenca(const ObjetoTriangularizado& a,
                                     const ObjetoTriangularizado& b) {
    // One message covers the whole group and names only the object of a, so it does not tell which
    // of these values differed.
    if (a.getNome() != b.getNome() || !mesma(a.getReflexaoAmbiente(), b.getReflexaoAmbiente()) ||
        !mesma(a.getReflexaoDifusa(), b.getReflexaoDifusa()) ||
        !mesma(a.getReflexaoEspecular(), b.getReflexaoEspecular()) ||
        !mesmo(a.getBrilho(), b.getBrilho())) {
        return "nome, coeficientes ou brilho do objeto " + a.getNome();
    }
    if (a.getTriangulos().size() != b.getTriangulos().size()) {
        return "facetas: " + std::to_string(a.getTriangulos().size()) + " / " +
               std::to_string(b.getTriangulos().size());
    }
    for (std::size_t i = 0; i < a.getTriangulos().size(); ++i) {
        const VistaDoTriangulo ta = a.getTriangulos()[i];
        const VistaDoTriangulo tb = b.getTriangulos()[i];
        // Each facet must point back to the very object that holds it. The two sides are checked
        // separately, since a and b are distinct objects and their addresses cannot be compared
        // with each other.
        if (ta.getObjeto() != &a || tb.getObjeto() != &b) {
            return "faceta " + std::to_string(i) + " não aponta para o seu objeto";
        }
        if (auto d = diferenca(ta, tb)) {
            return "faceta " + std::to_string(i) + ": " + *d;
        }
    }
    return std::nullopt;
}

std::optional<std::string> diferenca(const CenaXML& a, const CenaXML& b) {
    if (!mesma(a.getCorLuzAmbiente(), b.getCorLuzAmbiente())) {
        return std::string("luz ambiente");
    }
    if (a.getObjetos().size() != b.getObjetos().size()) {
        return "objetos: " + std::to_string(a.getObjetos().size()) + " / " +
               std::to_string(b.getObjetos().size());
    }
    for (std::size_t i = 0; i < a.getObjetos().size(); ++i) {
        const auto& oa = a.getObjetos()[i];
        const auto& ob = b.getObjetos()[i];
        // Equal indices mean both variants hold the same alternative; without this test the
        // std::get on ob below could throw std::bad_variant_access.
        if (oa.index() != ob.index()) {
            return "tipo do objeto " + std::to_string(i);
        }
        std::optional<std::string> d;
        if (const auto* la = std::get_if<std::unique_ptr<Ponto>>(&oa)) {
            const Ponto* lb = std::get<std::unique_ptr<Ponto>>(ob).get();
            if (!mesmo(la->get(), lb)) {
                d = descreve(la->get()) + " / " + descreve(lb);
            }
        } else {
            // Both pointers are dereferenced, so neither may be null here, whereas a null light is
            // handled by mesmo and descreve.
            d = diferenca(*std::get<std::unique_ptr<ObjetoTriangularizado>>(oa),
                          *std::get<std::unique_ptr<ObjetoTriangularizado>>(ob));
        }
        if (d) {
            // The prefixes add up to a path, for example "objeto 2: faceta 5: ponto 3 da faceta:
            // ..." with both values at the end.
            return "objeto " + std::to_string(i) + ": " + *d;
        }
    }
    return std::nullopt;
}

std::string descreve(const ErroCena& e) {
    // Shows message, caption and kind, so two refusals that differ in just one of them can still
    // be told apart.
    return "recusa \"" + e.mensagem + "\" [" + e.titulo + "]" +
           (e.falhaDeLeitura ? " de leitura" : " de verificação");
}

}  // namespace

std::optional<std::string> diferencaEntreLeituras(const std::variant<CenaXML, ErroCena>& a,
                                                  const std::variant<CenaXML, ErroCena>& b) {
    const auto* ea = std::get_if<ErroCena>(&a);
    const auto* eb = std::get_if<ErroCena>(&b);
    // Entered when at least one side refused. Equal refusals count as no difference; a refusal
    // against a scene that was read gives "recusa ... / cena lida".
    if (ea != nullptr || eb != nullptr) {
        if (ea != nullptr && eb != nullptr && *ea == *eb) {
            return std::nullopt;
        }
        return (ea != nullptr ? descreve(*ea) : std::string("cena lida")) + " / " +
               (eb != nullptr ? descreve(*eb) : std::string("cena lida"));
    }
    // Neither side holds an ErroCena at this point, so both std::get calls find a scene.
    return diferenca(std::get<CenaXML>(a), std::get<CenaXML>(b));
}
