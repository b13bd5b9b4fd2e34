// Opens the store's database named by config.ini, reads a CONFIG key, takes an
// integration number and totals an item, as a program of the suite would.
//   resumo-loja [pasta]   the folder of config.ini; the program's own by default

#include "business/Calculos.h"
#include "business/Currency.h"
#include "business/DmRegras.h"
#include "business/GeraNumeros.h"
#include "business/LerConfig.h"
#include "connection/ApplicationFolder.h"
#include "connection/ConectaBD.h"
#include "connection/ConfigIni.h"
#include "connection/DbOpenFailure.h"
#include "connection/DmConexao.h"

#include "data/DbError.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>
#include <stdexcept>

namespace {

// "R$ 12,3456", "R$ 1,00": the decimals that count, at least two, with the
// decimal comma; the text comes from the exact value, never from a double.
QString emReais(Currency valor)
{
    QString texto = valor.toString();
    while (texto.endsWith(QLatin1Char('0')) && texto.indexOf(QLatin1Char('.')) < texto.size() - 3)
        texto.chop(1);
    return QStringLiteral("R$ ") + texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

// What the summary does; the library reports what it cannot do by throwing.
int resume(QTextStream& saida)
{
    // The connection module comes first: every statement runs on its
    // connection. The rules module holds what the library's routines read with.
    TDmConexao conexao;
    TdmRegras regras;
    // A folder whose config.ini is missing or names no database: the library
    // tries the connection as it stands and says why it did not open.
    bool conectado = false;
    try {
        conectado = fConectaBD();
    } catch (const DbError& e) {
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o banco de dados de %1.\n%2")
                                     .arg(configIniPath(), dbOpenFailureText(e))
                                     .toStdString());
    }
    if (!conectado) {
        saida << "Não foi possível abrir o banco de dados de " << configIniPath() << ".\n";
        return 1;
    }
    saida << "Banco de dados aberto conforme " << configIniPath() << ".\n";
    saida << "Várias empresas (SISTEMA/MULTIEMPRESA): " << fLerConfig(QStringLiteral("SISTEMA"), QStringLiteral("MULTIEMPRESA"))
          << "\n";

    const QString integracao = fCriaNrInteg();
    if (integracao.isEmpty())
        return 1;
    saida << "Número de integração: " << integracao << "\n";

    const Currency quantidade = Currency::parse(QStringLiteral("3"));
    const Currency precoUnitario = Currency::parse(QStringLiteral("12,3456"));
    const Currency desconto = Currency::parse(QStringLiteral("1"));
    const Currency total = TCalculos().CTotalItem(quantidade, precoUnitario, desconto);
    saida << "Total do item: 3 x " << emReais(precoUnitario) << " - " << emReais(desconto) << " de desconto = "
          << emReais(total) << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() > 1)
        application_folder::override(app.arguments().at(1));

    QTextStream saida(stdout);
    QTextStream erros(stderr);
    // A folder without config.ini, a database that cannot be read: the
    // library says why in Portuguese, and a program of the suite tells the
    // user instead of ending abruptly.
    try {
        return resume(saida);
    } catch (const std::exception& e) {
        // The library's errors, DbError among them, carry their Portuguese
        // text in UTF-8.
        saida.flush();
        erros << "Erro: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}
