#pragma once
// ErroCena: why a scene description was not loaded, as the user is told: the message text and
// the caption of its message box (empty for the catch-all "Erro no XML"); and whether the file
// could not be read (not opened, not well-formed XML, an attribute missing) as opposed to a
// check of the description that stopped the load (such as "Window precisa de dois pontos").
#include <string>

class ErroAnaliseXML;

struct ErroCena {
    std::string mensagem;
    std::string titulo;
    bool falhaDeLeitura = false;

    bool operator==(const ErroCena&) const = default;

    // A check of the description that stopped the load, with the caption
    // "ERRO AO LER O ARQUIVO".
    static ErroCena deVerificacao(std::string mensagem);
    // A file that could not be read or is not well formed: "Erro no arquivo XML, linha L,
    // posicao P\nMotivo: ..." with the caption "ERRO AO LER O ARQUIVO".
    static ErroCena deAnalise(const ErroAnaliseXML& erro);
    // Any other fault, such as a missing attribute: "Erro no XML" with no caption.
    static ErroCena erroNoXML();
    // Memory ran out while the scene was read or its world built: "falta memória", with the
    // caption of the other refused files ("ATENÇÃO").
    static ErroCena faltaMemoria(const std::string& nomeArquivo);
};
