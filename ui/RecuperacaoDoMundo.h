#pragma once
// RecuperacaoDoMundo: the recovery file of one main window, in a folder of the user's data. While
// the world has unsaved changes, the window hands it the world now and then (its bytes, or a way
// to make them); they are made and written on a thread of their own, through the same atomic output
// as a save, to "recuperacao-<id>.lmv", with the name of the world's file (empty for a world never
// saved) in "recuperacao-<id>.nome". A third file, "recuperacao-<id>.trava", stays locked (flock)
// for as long as the window lives, so a later start tells the files of a window that is still open
// from those of a process that died. remove takes the files away (after a save, a clean exit:
// the destructor); deixadas finds the files that a dead process left.
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class RecuperacaoDoMundo {
  public:
    struct Deixada {
        QString mundo;          // the recovery file, a world file
        QString nomeDoArquivo;  // the world's own file, as the window named it (empty: none)
    };

    explicit RecuperacaoDoMundo(QString pasta);
    ~RecuperacaoDoMundo();
    RecuperacaoDoMundo(const RecuperacaoDoMundo&) = delete;
    RecuperacaoDoMundo& operator=(const RecuperacaoDoMundo&) = delete;

    // Makes the bytes: none when the world cannot be written (then nothing is).
    using Bytes = std::function<std::optional<std::string>()>;

    // Writes the bytes (the newest wins when a write is still running); returns at once.
    void grava(std::string bytes, const QString& nomeDoArquivo);
    // The same with bytes made on the recovery's thread, from what fazBytes holds.
    void grava(Bytes fazBytes, const QString& nomeDoArquivo);
    // The files go (a write still waiting is dropped; one running is taken away after it).
    void remove();
    // Waits until no write is running or waiting (for tests).
    void espera();
    QString arquivoDoMundo() const;

    // The files in pasta that no living window holds; taking them back (esquece) is the caller's.
    static std::vector<Deixada> deixadas(const QString& pasta);
    static void esquece(const Deixada& deixada);

  private:
    struct Pedido {
        Bytes bytes;
        std::string nome;
    };
    void trabalha();
    bool travaAPasta();
    void apagaArquivos();

    QString pasta;
    QString base;  // the folder and "recuperacao-<id>"
    int trava = -1;
    std::mutex mutex;
    std::condition_variable mudou;
    std::optional<Pedido> pendente;
    bool gravando = false;
    bool removida = true;
    bool fim = false;
    std::thread linha;
};
