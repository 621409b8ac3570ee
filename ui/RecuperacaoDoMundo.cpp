/*
 * Passes recovery requests from the window's thread to one worker thread through a single slot,
 * pendente, which mutex guards together with gravando, removida and fim. grava fills the slot and
 * wakes the worker; trabalha empties it, then makes and writes the bytes with the mutex let go, so
 * the window does not wait for the disk. The lock descriptor trava belongs to the worker until the
 * destructor has joined it.
 */
#include "ui/RecuperacaoDoMundo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <ostream>
#include <utility>

#include "base/SaidaDeArquivo.h"

namespace {

constexpr auto prefixo = "recuperacao-";

QString identidade() {
    // The counter tells apart the windows of one process: in process 4321 the first gets "4321-0",
    // the next "4321-1".
    static std::atomic<int> janelas{0};
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QString::number(janelas.fetch_add(1));
}

bool escreve(const QString& arquivo, const std::string& bytes) {
    return static_cast<bool>(saidaDeArquivo::escreve(
        arquivo.toStdString(),
        [&bytes](std::ostream& s) {
            s.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        },
        "A recuperação não foi salva"));
}

}  // namespace

// linha is the last member of the class, so the mutex, the condition and the flags already exist
// when the thread enters trabalha. It must stay last.
RecuperacaoDoMundo::RecuperacaoDoMundo(QString pastaDada)
    : pasta(std::move(pastaDada)),
      base(QDir(pasta).filePath(QString::fromLatin1(prefixo) + identidade())),
      linha([this] { trabalha(); }) {}

RecuperacaoDoMundo::~RecuperacaoDoMundo() {
    {
        const std::lock_guard trava_(mutex);
        fim = true;
        pendente.reset();
    }
    mudou.notify_all();
    linha.join();
    // The files go while the lock is still held; let go first, it would let another start list
    // them as left behind.
    apagaArquivos();
    if (trava >= 0) {
        ::close(trava);
        QFile::remove(base + QStringLiteral(".trava"));
    }
}

QString RecuperacaoDoMundo::arquivoDoMundo() const {
    return base + QStringLiteral(".lmv");
}

bool RecuperacaoDoMundo::travaAPasta() {
    if (trava >= 0) {
        return true;
    }
    QDir().mkpath(pasta);
    const QByteArray nome = QFile::encodeName(base + QStringLiteral(".trava"));
    trava = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock belongs to this open descriptor, so a second open of the same file is refused even
    // within this process, and the system drops the lock when the process dies.
    if (trava >= 0 && ::flock(trava, LOCK_EX | LOCK_NB) != 0) {
        ::close(trava);
        trava = -1;
    }
    return trava >= 0;
}

void RecuperacaoDoMundo::grava(std::string bytes, const QString& nomeDoArquivo) {
    grava([bytes = std::move(bytes)]() -> std::optional<std::string> { return bytes; },
          nomeDoArquivo);
}

void RecuperacaoDoMundo::grava(Bytes fazBytes, const QString& nomeDoArquivo) {
    std::optional<Pedido> anterior;  // dropped after the lock is let go
    {
        const std::lock_guard trava_(mutex);
        anterior =
            std::exchange(pendente, Pedido{std::move(fazBytes), nomeDoArquivo.toStdString()});
        // Takes back a remove made while a write was running, so that the worker does not delete
        // the files once this newer request is in.
        removida = false;
    }
    mudou.notify_all();
}

void RecuperacaoDoMundo::remove() {
    {
        const std::lock_guard trava_(mutex);
        pendente.reset();
        removida = true;
        if (gravando) {
            return;  // the thread removes the files once its write ends
        }
    }
    apagaArquivos();
}

void RecuperacaoDoMundo::espera() {
    std::unique_lock trava_(mutex);
    mudou.wait(trava_, [this] { return !pendente && !gravando; });
}

void RecuperacaoDoMundo::apagaArquivos() {
    QFile::remove(base + QStringLiteral(".lmv"));
    QFile::remove(base + QStringLiteral(".nome"));
}

void RecuperacaoDoMundo::trabalha() {
    std::unique_lock trava_(mutex);
    for (;;) {
        mudou.wait(trava_, [this] { return fim || pendente.has_value(); });
        if (fim) {
            return;
        }
        // The slot is emptied and gravando raised under one hold of the mutex, so remove and
        // espera find the request either waiting or running, with no gap between.
        Pedido pedido = std::move(*pendente);
        pendente.reset();
        gravando = true;
        trava_.unlock();
        const std::optional<std::string> bytes = pedido.bytes();
        pedido.bytes = nullptr;  // what made them goes before the next wait
        // The lock file first, so that no later start takes the files for a dead window's.
        if (bytes && travaAPasta() && escreve(base + QStringLiteral(".lmv"), *bytes)) {
            // The name comes second and its failure is let pass: deixadas looks for the .lmv file
            // and gives an empty name when .nome cannot be opened.
            escreve(base + QStringLiteral(".nome"), pedido.nome);
        }
        trava_.lock();
        gravando = false;
        if (removida) {
            apagaArquivos();
        }
        mudou.notify_all();
    }
}

std::vector<RecuperacaoDoMundo::Deixada> RecuperacaoDoMundo::deixadas(const QString& pasta) {
    std::vector<Deixada> achadas;
    const QDir dir(pasta);
    for (const QString& nome :
         dir.entryList({QString::fromLatin1(prefixo) + QStringLiteral("*.lmv")}, QDir::Files)) {
        // Cuts ".lmv": "recuperacao-4321-0.lmv" gives "recuperacao-4321-0", the base of all three
        // names.
        const QString base = dir.filePath(nome.chopped(4));
        // A window that lives holds its lock file.
        const QByteArray travaNome = QFile::encodeName(base + QStringLiteral(".trava"));
        const int fd = ::open(travaNome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            continue;
        }
        // Getting the lock proves that no window holds it; the close just after lets it go again.
        // A missing lock file was created by the open and so counts as free.
        const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (!livre) {
            continue;
        }
        QFile nomeDoArquivo(base + QStringLiteral(".nome"));
        QString arquivo;
        if (nomeDoArquivo.open(QIODevice::ReadOnly)) {
            arquivo = QString::fromUtf8(nomeDoArquivo.readAll());
        }
        achadas.push_back({base + QStringLiteral(".lmv"), arquivo});
    }
    return achadas;
}

void RecuperacaoDoMundo::esquece(const Deixada& deixada) {
    const QString base = deixada.mundo.chopped(4);
    QFile::remove(deixada.mundo);
    QFile::remove(base + QStringLiteral(".nome"));
    QFile::remove(base + QStringLiteral(".trava"));
}
