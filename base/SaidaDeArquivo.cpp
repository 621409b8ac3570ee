#include "base/SaidaDeArquivo.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <system_error>

#include "base/Descritor.h"
#include "base/DesfazNoSinal.h"
#include "base/ErroDoSistema.h"

namespace fs = std::filesystem;

namespace saidaDeArquivo {

namespace {

// The longest part of the target's name that a hidden file beside it repeats: with the dot and
// a suffix of up to 50 bytes it stays within the 255 bytes of a name.
constexpr std::size_t maximoDoNome = 200;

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

// While it lives, this thread holds back SIGPIPE and SIGXFSZ, so a write into a pipe without a
// reader or past the file-size limit fails with EPIPE or EFBIG instead of ending the process.
// The signals that such a write raised are taken away before the mask is put back.
class SeguraSinais {
  public:
    SeguraSinais() {
        sigemptyset(&segurados);
        sigaddset(&segurados, SIGPIPE);
        sigaddset(&segurados, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &segurados, &anterior);
        sigpending(&pendentesAntes);
    }
    ~SeguraSinais() {
        for (const int sinal : {SIGPIPE, SIGXFSZ}) {
            sigset_t pendentes;
            sigpending(&pendentes);
            if (sigismember(&pendentes, sinal) == 1 && sigismember(&pendentesAntes, sinal) == 0 &&
                sigismember(&anterior, sinal) == 0) {
                sigset_t so;
                sigemptyset(&so);
                sigaddset(&so, sinal);
                const timespec agora{0, 0};
                sigtimedwait(&so, nullptr, &agora);
            }
        }
        pthread_sigmask(SIG_SETMASK, &anterior, nullptr);
    }
    SeguraSinais(const SeguraSinais&) = delete;
    SeguraSinais& operator=(const SeguraSinais&) = delete;

  private:
    sigset_t segurados{};
    sigset_t anterior{};
    sigset_t pendentesAntes{};
};

// A temporary file that is removed when it goes away, unless it was renamed into place.
class Temporario {
  public:
    Temporario() = default;
    ~Temporario() {
        if (!caminho.empty()) {
            ::unlink(caminho.c_str());
        }
    }
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;

    // Creates a new hidden file beside alvo; -1 with errno when none could be made.
    int cria(const fs::path& alvo) {
        static std::atomic<unsigned> contador{0};
        for (int tentativa = 0; tentativa < 100; ++tentativa) {
            const fs::path nome =
                nomeAuxiliar(alvo, "." + std::to_string(::getpid()) + "-" +
                                       std::to_string(contador.fetch_add(1)) + ".tmp");
            // Noted before it exists, so that no signal falls between its making and the note.
            nota = desfazNoSinal::Nota(desfazNoSinal::Acao::remove, nome.string());
            const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                caminho = nome;
            } else {
                const int erro = errno;
                nota.larga();
                errno = erro;
            }
            if (fd >= 0 || errno != EEXIST) {
                return fd;
            }
        }
        errno = EEXIST;
        return -1;
    }
    // Renames the file over alvo; from then on it is no longer removed.
    bool renomeiaPara(const fs::path& alvo) {
        if (::rename(caminho.c_str(), alvo.c_str()) != 0) {
            return false;
        }
        caminho.clear();
        nota.larga();
        return true;
    }

  private:
    fs::path caminho;
    // A signal that ends the process meanwhile removes the file too.
    desfazNoSinal::Nota nota;
};

std::string mensagem(std::string_view naoFoiSalvo, const std::string& arquivo,
                     const std::string& porque, const std::string& noDisco) {
    std::string m(naoFoiSalvo);
    m.append(" em \"").append(arquivo).append("\": ").append(porque).append(". ").append(noDisco);
    return m;
}

ErroMundo nadaMudou(std::string_view naoFoiSalvo, const std::string& arquivo,
                    const std::string& porque) {
    return {mensagem(naoFoiSalvo, arquivo, porque, "Nada foi alterado no disco."), std::nullopt};
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing for the caller.
void sincronizaPasta(const fs::path& alvo) {
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    Descritor d(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) {
        ::fsync(d.get());
    }
}

std::string motivoDoLink(int erro) {
    switch (erro) {
        case ENOENT:
            return "é um link simbólico para um arquivo que não existe";
        case ELOOP:
            return "é um link simbólico que forma um ciclo de links";
        default:
            return motivoDoErro(erro);
    }
}

// The regular file may be replaced by this user: its permission bits let the user write it.
std::optional<std::string> confereEscrita(const fs::path& caminho, const struct stat& info) {
    if (::faccessat(AT_FDCWD, caminho.c_str(), W_OK, AT_EACCESS) != 0) {
        return motivoDoErro(errno);
    }
    if ((info.st_mode & 0222) == 0) {
        return "sem permissão: o arquivo é só para leitura";
    }
    return std::nullopt;
}

Resultado<std::size_t> substitui(const Destino& destino, const std::string& arquivo,
                                 const Escritor& escreve, std::string_view naoFoiSalvo,
                                 const struct stat& anterior) {
    Temporario temporario;
    Descritor d(temporario.cria(destino.caminho));
    if (d.get() < 0) {
        return nadaMudou(naoFoiSalvo, arquivo,
                         "não foi possível criar um arquivo na pasta: " + motivoDoErro(errno));
    }
    if (destino.existe) {
        // The new file keeps the permissions and, where the system allows it, the owner of the
        // file it replaces.
        ::fchmod(d.get(), anterior.st_mode & 07777);
        if (::fchown(d.get(), anterior.st_uid, anterior.st_gid) != 0) {
            (void)::fchown(d.get(), static_cast<uid_t>(-1), anterior.st_gid);
        }
    }
    const auto falhou = [&](const char* oQue, int erro) {
        return nadaMudou(naoFoiSalvo, arquivo, std::string(oQue) + motivoDoErro(erro));
    };
    {
        const SeguraSinais sinais;
        SaidaDescritor buffer(d.get());
        std::ostream saida(&buffer);
        escreve(saida);
        saida.flush();
        if (buffer.erro() != 0 || !saida) {
            return falhou("a escrita falhou: ", buffer.erro() != 0 ? buffer.erro() : EIO);
        }
        if (::fsync(d.get()) != 0 || !d.fecha()) {
            return falhou("a escrita no disco falhou: ", errno);
        }
        if (!temporario.renomeiaPara(destino.caminho)) {
            return falhou("não foi possível substituir o arquivo: ", errno);
        }
        sincronizaPasta(destino.caminho);
        return buffer.escritos();
    }
}

Resultado<std::size_t> escreveNoLugar(int fd, const std::string& arquivo, const Escritor& escreve,
                                      std::string_view naoFoiSalvo) {
    const SeguraSinais sinais;
    SaidaDescritor buffer(fd);
    std::ostream saida(&buffer);
    escreve(saida);
    saida.flush();
    if (buffer.erro() != 0 || !saida) {
        const int erro = buffer.erro() != 0 ? buffer.erro() : EIO;
        const std::size_t n = buffer.escritos();
        return ErroMundo{mensagem(naoFoiSalvo, arquivo, "a escrita falhou: " + motivoDoErro(erro),
                                  n == 0 ? "Nada foi escrito nele."
                                         : "Os primeiros " + std::to_string(n) +
                                               " bytes já tinham sido escritos nele."),
                         std::nullopt};
    }
    return buffer.escritos();
}

// A descriptor to write onto the device, FIFO or socket at caminho; -1 with errno when none.
int abreNoLugar(const fs::path& caminho) {
    struct stat info {};
    if (::stat(caminho.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return ::open(caminho.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const std::string nome = caminho.string();
    if (nome.size() >= sizeof(endereco.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(endereco.sun_path, nome.c_str(), nome.size() + 1);
    Descritor d(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (d.get() < 0) {
        return -1;
    }
    if (::connect(d.get(), reinterpret_cast<const sockaddr*>(&endereco), sizeof(endereco)) != 0 &&
        errno != EINPROGRESS) {
        // Nobody listens there: as for a FIFO that nobody reads.
        if (errno == ECONNREFUSED) {
            errno = ENXIO;
        }
        return -1;
    }
    return d.solta();
}

}  // namespace

fs::path nomeAuxiliar(const fs::path& alvo, std::string_view sufixo) {
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    std::string nome = alvo.filename().string();
    if (nome.size() > maximoDoNome) {
        std::size_t corte = maximoDoNome;
        // Not inside a UTF-8 sequence, so the name stays readable.
        while (corte > 0 && (static_cast<unsigned char>(nome[corte]) & 0xC0) == 0x80) {
            --corte;
        }
        nome.resize(corte);
    }
    return pasta / ("." + nome + std::string(sufixo));
}

std::variant<Destino, std::string> examina(const std::string& arquivo) {
    struct stat info {};
    if (::lstat(arquivo.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return Destino{arquivo, Modo::substitui, false};
        }
        return motivoDoErro(errno);
    }
    fs::path caminho = arquivo;
    if (S_ISLNK(info.st_mode)) {
        if (::stat(arquivo.c_str(), &info) != 0) {
            return motivoDoLink(errno);
        }
        // A regular file is replaced where it is, so the link is followed to it; anything else
        // is opened through the link (/dev/stdout names a pipe that has no path).
        if (S_ISREG(info.st_mode)) {
            std::error_code ec;
            caminho = fs::canonical(arquivo, ec);
            if (ec) {
                return motivoDoLink(ec.value());
            }
        }
    }
    if (S_ISDIR(info.st_mode)) {
        return motivoDoErro(EISDIR);
    }
    if (S_ISREG(info.st_mode)) {
        if (auto porque = confereEscrita(caminho, info)) {
            return *porque;
        }
        return Destino{caminho, Modo::substitui, true};
    }
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        return Destino{caminho, Modo::noLugar, true};
    }
    return "é um dispositivo de blocos, que não recebe um arquivo";
}

Resultado<std::size_t> escreve(const std::string& arquivo, const Escritor& escritor,
                               std::string_view naoFoiSalvo) {
    auto examinado = examina(arquivo);
    if (const auto* porque = std::get_if<std::string>(&examinado)) {
        return nadaMudou(naoFoiSalvo, arquivo, *porque);
    }
    const Destino& destino = std::get<Destino>(examinado);
    if (destino.modo == Modo::substitui) {
        struct stat anterior {};
        if (destino.existe && ::stat(destino.caminho.c_str(), &anterior) != 0) {
            return nadaMudou(naoFoiSalvo, arquivo, motivoDoErro(errno));
        }
        return substitui(destino, arquivo, escritor, naoFoiSalvo, anterior);
    }
    // A FIFO is opened without waiting, so one that nobody reads is an error, not a hang; a
    // socket is connected to.
    Descritor d(abreNoLugar(destino.caminho));
    if (d.get() < 0) {
        const int erro = errno;
        return nadaMudou(naoFoiSalvo, arquivo,
                         erro == ENXIO ? "nenhum programa está lendo dele"
                                       : "não foi possível abri-lo: " + motivoDoErro(erro));
    }
    const int modos = ::fcntl(d.get(), F_GETFL);
    if (modos >= 0) {
        ::fcntl(d.get(), F_SETFL, modos & ~O_NONBLOCK);
    }
    auto r = escreveNoLugar(d.get(), arquivo, escritor, naoFoiSalvo);
    if (r && !d.fecha()) {
        return ErroMundo{mensagem(naoFoiSalvo, arquivo, "a escrita falhou: " + motivoDoErro(errno),
                                  "O que foi escrito nele não pode ser desfeito."),
                         std::nullopt};
    }
    return r;
}

Resultado<std::size_t> escreveNoDescritor(int fd, const std::string& nome, const Escritor& escritor,
                                          std::string_view naoFoiSalvo) {
    return escreveNoLugar(fd, nome, escritor, naoFoiSalvo);
}

}  // namespace saidaDeArquivo
