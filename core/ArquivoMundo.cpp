#include "core/ArquivoMundo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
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

// The fewest tokens an object takes in the file: its kind code and an empty wireframe or curve.
constexpr std::uint64_t tokensPorObjeto = 4;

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
        case 5:
            return ObjetoTriangularizado::leObjetoTriangularizado(entrada, versao);
        default:
            entrada.falha(
                entrada.inicioDoUltimoToken(),
                "esperava o tipo de um objeto (0 a 5), encontrou " + std::to_string(tipo));
            return nullptr;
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

// Writes every byte; false with errno on failure.
bool escreveTudo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    std::ostringstream saida;
    formatoMundo::escreveInteiro(saida, versaoAtual);
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(objetos.size()));
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        const ObjetoGrafico& o = *objetos[i];
        const int codigo = codigoDoTipo(o);
        if (codigo < 0) {
            return ErroMundo{"O objeto " + std::to_string(i) + " (\"" + o.getNome() +
                                 "\") não é de nenhum tipo que o arquivo de mundo guarde.",
                             std::nullopt};
        }
        formatoMundo::escreveInteiro(saida, codigo);
        if (codigo == 2) {
            // A class derived from WireFrame is kept as the wireframe it is, in that layout.
            static_cast<const WireFrame&>(o).WireFrame::grava(saida);
        } else {
            o.grava(saida);
        }
    }
    return std::move(saida).str();
}

Resultado<Objetos> le(std::string_view bytes) {
    LeitorMundo entrada(bytes);
    const int versao = entrada.leInteiro("a versão do arquivo");
    const std::uint32_t n = entrada.leContagem("o número de objetos", tokensPorObjeto);
    Objetos objetos;
    objetos.reserve(n);
    for (std::uint32_t i = 0; i < n && !entrada.falhou(); ++i) {
        const int tipo = entrada.leInteiro("o tipo de um objeto");
        if (entrada.falhou()) {
            break;
        }
        auto o = leObjeto(entrada, tipo, versao);
        if (o) {
            objetos.push_back(std::move(o));
        }
    }
    entrada.exigeFim();
    if (entrada.falhou()) {
        return *entrada.erro();
    }
    return objetos;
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
    if (!escreveTudo(d.get(), bytes)) {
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
    return bytes.size();
}

}  // namespace arquivoMundo
