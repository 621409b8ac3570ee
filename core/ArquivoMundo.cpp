#include "core/ArquivoMundo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "objects/Curva.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"
#include "raytracing/Objetotriangularizado.h"

namespace fs = std::filesystem;

namespace arquivoMundo {

namespace {

// The fewest tokens an object takes in the file: its kind code and an empty wireframe or curve;
// one more, its colour, in a file that keeps colours.
constexpr std::uint64_t tokensPorObjeto = 4;

constexpr int ultimoTipo = 5;

// Records a failure at the kind code just read when no kind has it: the record's length cannot
// be told, so reading cannot go on.
void confereTipo(LeitorMundo& entrada, int tipo) {
    if (!entrada.falhou() && (tipo < 0 || tipo > ultimoTipo)) {
        entrada.falha(entrada.inicioDoUltimoToken(),
                      "esperava o tipo de um objeto (0 a 5), encontrou " + std::to_string(tipo));
    }
}

// The record of a known kind (confereTipo).
std::unique_ptr<ObjetoGrafico> leObjeto(LeitorMundo& entrada, int tipo, int versao) {
    switch (tipo) {
        case 0:
            return Ponto::lePonto(entrada, versao);
        case 1:
            return Reta::leReta(entrada, versao);
        case 2:
            return WireFrame::leWireFrame(entrada, versao);
        case 3:
            return Curva::leCurva(entrada, versao);
        case 4:
            return Superficie::leSuperficie(entrada, versao);
        default:
            return ObjetoTriangularizado::leObjetoTriangularizado(entrada, versao);
    }
}

// What the system says about an error number, in the words of this program where it matters.
std::string motivo(int erro) {
    switch (erro) {
        case ENOENT:
            return "o arquivo ou a pasta não existe";
        case EACCES:
        case EPERM:
            return "sem permissão";
        case EISDIR:
            return "é uma pasta, não um arquivo";
        case ENOTDIR:
            return "uma parte do caminho não é uma pasta";
        case ENOSPC:
            return "o disco está cheio";
        case EDQUOT:
            return "a cota de disco acabou";
        case EROFS:
            return "o disco só permite leitura";
        case ENAMETOOLONG:
            return "o nome é longo demais";
        default:
            return std::strerror(erro);
    }
}

ErroMundo erroAoCarregar(const std::string& arquivo, const std::string& porque) {
    return {"O mundo não foi carregado de \"" + arquivo + "\": " + porque + ".", std::nullopt};
}

ErroMundo erroAoSalvar(std::string_view naoFoiSalvo, const std::string& arquivo,
                       const std::string& porque) {
    std::string mensagem(naoFoiSalvo);
    mensagem.append(" em \"").append(arquivo).append("\": ").append(porque);
    mensagem.append(". Nada foi alterado no disco.");
    return {std::move(mensagem), std::nullopt};
}

// Closes the descriptor when it goes away.
class Descritor {
  public:
    explicit Descritor(int fd) : fd(fd) {}
    ~Descritor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    int get() const { return fd; }
    // Closes now; false (with errno set) when closing reported an error.
    bool fecha() {
        const int r = ::close(fd);
        fd = -1;
        return r == 0;
    }

  private:
    int fd;
};

// A buffered stream onto a file descriptor that keeps the first error of the system.
class SaidaDescritor : public std::streambuf {
  public:
    explicit SaidaDescritor(int fd) : fd(fd) { setp(buffer.data(), buffer.data() + buffer.size()); }

    // The errno of the first failed write, 0 when none failed.
    int erro() const { return erro_; }
    std::size_t escritos() const { return total; }

  protected:
    int_type overflow(int_type c) override {
        if (!esvazia()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto livre = epptr() - pptr();
        if (n <= livre) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        if (!esvazia()) {
            return 0;
        }
        if (n >= static_cast<std::streamsize>(buffer.size())) {
            return escreve(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
        }
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }

    int sync() override { return esvazia() ? 0 : -1; }

  private:
    bool esvazia() {
        const std::string_view pendente(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer.data(), buffer.data() + buffer.size());
        return escreve(pendente);
    }

    bool escreve(std::string_view bytes) {
        if (erro_ != 0) {
            return false;
        }
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                erro_ = errno;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd;
    int erro_ = 0;
    std::size_t total = 0;
    std::array<char, 1 << 16> buffer;
};

// A new file in the folder, named after the target and hidden; -1 with errno when none could be
// made.
int criaTemporario(const fs::path& alvo, fs::path& temporario) {
    static std::atomic<unsigned> contador{0};
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        temporario = pasta / ("." + alvo.filename().string() + "." + std::to_string(::getpid()) +
                              "-" + std::to_string(contador.fetch_add(1)) + ".tmp");
        const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing for the caller.
void sincronizaPasta(const fs::path& alvo) {
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    Descritor d(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) {
        ::fsync(d.get());
    }
}

}  // namespace

fs::path destinoReal(const std::string& arquivo) {
    std::error_code ec;
    if (fs::is_symlink(arquivo, ec)) {
        fs::path real = fs::weakly_canonical(arquivo, ec);
        if (!ec) {
            return real;
        }
    }
    return arquivo;
}

int codigoDoTipo(const ObjetoGrafico& objeto) {
    if (dynamic_cast<const Ponto*>(&objeto)) {
        return 0;
    }
    if (dynamic_cast<const Reta*>(&objeto)) {
        return 1;
    }
    if (dynamic_cast<const WireFrame*>(&objeto)) {
        return 2;
    }
    if (dynamic_cast<const Curva*>(&objeto)) {
        return 3;
    }
    if (dynamic_cast<const Superficie*>(&objeto)) {
        return 4;
    }
    if (dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        return 5;
    }
    return -1;
}

std::optional<ErroMundo> confereTipos(std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (codigoDoTipo(*objetos[i]) < 0) {
            return ErroMundo{"O objeto " + std::to_string(i) + " (\"" + objetos[i]->getNome() +
                                 "\") não é de nenhum tipo que o arquivo de mundo guarde.",
                             std::nullopt};
        }
    }
    return std::nullopt;
}

int versaoPara(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, const Cor& luzAmbiente) {
    constexpr std::uint32_t branco = 0xFFFFFF;
    const bool temCor = std::any_of(objetos.begin(), objetos.end(), [](const auto& o) {
        return formatoMundo::corGuardada(o->getCor()) != 0;
    });
    return temCor || formatoMundo::corGuardada(luzAmbiente) != branco ? versaoComCores
                                                                      : versaoSemCores;
}

Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos,
                             const Cor& luzAmbiente) {
    if (auto erro = confereTipos(objetos)) {
        return *erro;
    }
    std::ostringstream saida;
    grava(objetos, saida, luzAmbiente);
    return std::move(saida).str();
}

void grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, std::ostream& saida,
           const Cor& luzAmbiente) {
    const bool comCores = versaoPara(objetos, luzAmbiente) == versaoComCores;
    formatoMundo::escreveInteiro(saida, comCores ? versaoComCores : versaoSemCores);
    if (comCores) {
        formatoMundo::escreveCor(saida, luzAmbiente);
    }
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(objetos.size()));
    for (const auto& objeto : objetos) {
        const ObjetoGrafico& o = *objeto;
        const int codigo = codigoDoTipo(o);
        formatoMundo::escreveInteiro(saida, codigo);
        if (comCores) {
            formatoMundo::escreveCor(saida, o.getCor());
        }
        if (codigo == 2) {
            // A class derived from WireFrame is kept as the wireframe it is, in that layout.
            static_cast<const WireFrame&>(o).WireFrame::grava(saida);
        } else {
            o.grava(saida);
        }
    }
}

Resultado<ConteudoMundo> leConteudo(std::string_view bytes) {
    LeitorMundo entrada(bytes);
    const int versao = entrada.leInteiro("a versão do arquivo");
    const bool comCores = versao == versaoComCores;
    ConteudoMundo conteudo;
    if (comCores) {
        conteudo.corLuzAmbiente = Cor(static_cast<TColor>(entrada.leCor("a cor da luz ambiente")));
    }
    const std::uint32_t n =
        entrada.leContagem("o número de objetos", comCores ? tokensPorObjeto + 1 : tokensPorObjeto);
    auto& objetos = conteudo.objetos;
    objetos.reserve(n);
    for (std::uint32_t i = 0; i < n && !entrada.falhou(); ++i) {
        const int tipo = entrada.leInteiro("o tipo de um objeto");
        confereTipo(entrada, tipo);
        const std::uint32_t cor = comCores ? entrada.leCor("a cor de um objeto") : 0;
        if (entrada.falhou()) {
            break;
        }
        auto o = leObjeto(entrada, tipo, versao);
        if (o) {
            o->setCor(static_cast<TColor>(cor));
            objetos.push_back(std::move(o));
        }
    }
    entrada.exigeFim();
    if (entrada.falhou()) {
        return *entrada.erro();
    }
    return conteudo;
}

Resultado<Objetos> le(std::string_view bytes) {
    auto conteudo = leConteudo(bytes);
    if (!conteudo) {
        return conteudo.erro();
    }
    return std::move(conteudo.valor().objetos);
}

Resultado<std::string> leArquivo(const std::string& arquivo) {
    Descritor d(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (d.get() < 0) {
        return erroAoCarregar(arquivo, "não foi possível abri-lo: " + motivo(errno));
    }
    struct stat info {};
    if (::fstat(d.get(), &info) != 0) {
        return erroAoCarregar(arquivo, "não foi possível lê-lo: " + motivo(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return erroAoCarregar(arquivo, motivo(EISDIR));
    }
    std::string bytes;
    if (S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char bloco[1 << 16];
    for (;;) {
        const ssize_t n = ::read(d.get(), bloco, sizeof bloco);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return erroAoCarregar(arquivo, "não foi possível lê-lo: " + motivo(errno));
        }
        bytes.append(bloco, static_cast<std::size_t>(n));
    }
    return bytes;
}

Resultado<std::size_t> substituiArquivo(const std::string& arquivo, std::string_view bytes,
                                        std::string_view naoFoiSalvo) {
    return substituiArquivo(
        arquivo,
        [bytes](std::ostream& saida) {
            saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        },
        naoFoiSalvo);
}

Resultado<std::size_t> substituiArquivo(const std::string& arquivo,
                                        const std::function<void(std::ostream&)>& escreve,
                                        std::string_view naoFoiSalvo) {
    const fs::path alvo = destinoReal(arquivo);
    struct stat anterior {};
    const bool existe = ::stat(alvo.c_str(), &anterior) == 0;
    if (existe && S_ISDIR(anterior.st_mode)) {
        return erroAoSalvar(naoFoiSalvo, arquivo, motivo(EISDIR));
    }
    fs::path temporario;
    Descritor d(criaTemporario(alvo, temporario));
    if (d.get() < 0) {
        return erroAoSalvar(naoFoiSalvo, arquivo,
                            "não foi possível criar um arquivo na pasta: " + motivo(errno));
    }
    const auto falhou = [&](const char* oQue) {
        const int erro = errno;
        ::unlink(temporario.c_str());
        return erroAoSalvar(naoFoiSalvo, arquivo, std::string(oQue) + motivo(erro));
    };
    if (existe) {
        // The saved world keeps the permissions the file had.
        ::fchmod(d.get(), anterior.st_mode & 07777);
    }
    SaidaDescritor buffer(d.get());
    std::ostream saida(&buffer);
    escreve(saida);
    saida.flush();
    if (buffer.erro() != 0 || !saida) {
        errno = buffer.erro() != 0 ? buffer.erro() : EIO;
        return falhou("a escrita falhou: ");
    }
    if (::fsync(d.get()) != 0) {
        return falhou("a escrita no disco falhou: ");
    }
    if (!d.fecha()) {
        return falhou("a escrita no disco falhou: ");
    }
    if (::rename(temporario.c_str(), alvo.c_str()) != 0) {
        return falhou("não foi possível substituir o arquivo: ");
    }
    sincronizaPasta(alvo);
    return buffer.escritos();
}

}  // namespace arquivoMundo
