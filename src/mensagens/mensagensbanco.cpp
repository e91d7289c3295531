#include "mensagens/mensagensbanco.h"

#include <array>


namespace mensagens {

namespace {

// The attachment is gone while the server runs: deleted by an administrator, the database shut down,
// the connection to it lost.
constexpr std::array<long, 3> kConexaoEncerrada{335544856L, 335544528L, 335544741L};
// The network: no server answers on the host, the conversation broke off, or the attach gave up
// waiting for a server that does not answer (isc_connect_reject, after the connect time limit).
constexpr std::array<long, 4> kRede{335544721L, 335544726L, 335544727L, 335544421L};
constexpr long kLoginRecusado = 335544472L;  // isc_login
// isc_io_error with isc_io_open_err: the database file could not be opened (missing, or refused).
constexpr std::array<long, 2> kAbertura{335544344L, 335544734L};

template <std::size_t N>
bool algum(const db::Error& erro, const std::array<long, N>& codigos) {
    for (long c : codigos)
        if (erro.hasCode(c)) return true;
    return false;
}

QString oQueAconteceu(const db::Error& erro, const QString& registro) {
    switch (causaFalha(erro)) {
        case CausaFalha::EmUso:
            return registro.isEmpty() ? QStringLiteral("Um dos registros está em uso em outra estação.")
                                      : registro + QStringLiteral(" está em uso em outra estação.");
        case CausaFalha::ConexaoPerdida:
            return QStringLiteral("A conexão com o banco de dados foi perdida; a próxima operação conecta de novo.");
        case CausaFalha::ServidorFora:
            return QStringLiteral("O servidor do banco de dados não responde: ele pode estar parado ou fora da rede.");
        case CausaFalha::AcessoRecusado:
            return QStringLiteral("O banco de dados recusou o usuário ou a senha da seção FB de norvo.ini.");
        case CausaFalha::BancoInacessivel:
            return QStringLiteral(
                "O banco de dados indicado na seção FB de norvo.ini não foi encontrado ou não "
                "pôde ser aberto.");
        case CausaFalha::Outra:
            break;
    }
    return QStringLiteral("O banco de dados recusou a operação.");
}

}  // namespace

CausaFalha causaFalha(const db::Error& erro) {
    if (erro.isLockConflict()) return CausaFalha::EmUso;
    if (algum(erro, kConexaoEncerrada)) return CausaFalha::ConexaoPerdida;
    if (algum(erro, kRede)) return CausaFalha::ServidorFora;
    if (erro.hasCode(kLoginRecusado)) return CausaFalha::AcessoRecusado;
    if (erro.hasCode(kAbertura[0]) && erro.hasCode(kAbertura[1])) return CausaFalha::BancoInacessivel;
    return CausaFalha::Outra;
}

QString mensagemFalhaBanco(const db::Error& erro, const QString& resultado, const QString& registro,
                           const QStringList& detalhes) {
    QString texto = resultado;
    if (!texto.isEmpty()) texto += QLatin1Char(' ');
    texto += oQueAconteceu(erro, registro);
    if (!detalhes.isEmpty()) texto += QStringLiteral("\n\n") + detalhes.join(u'\n');
    if (!erro.text().isEmpty()) texto += QStringLiteral("\n\n") + erro.text();
    return texto;
}

QString textoFalha(const std::exception& erro) {
    if (const auto* comando = dynamic_cast<const FalhaBanco*>(&erro))
        return mensagemFalhaBanco(*comando, comando->resultado(), comando->registro(), comando->detalhes());
    if (const auto* banco = dynamic_cast<const db::Error*>(&erro)) return mensagemFalhaBanco(*banco, QString());
    // Every error of ours (settings file, conversions, templates) carries UTF-8 text.
    return QString::fromUtf8(erro.what());
}

}  // namespace mensagens
