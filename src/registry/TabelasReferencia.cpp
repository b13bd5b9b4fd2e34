// The reference-table imports and the postal-code lookup of TdmCadastro.
#include "registry/DmCadastro.h"

#include "business/Cadastro.h"
#include "business/GerarCodigos.h"
#include "business/SharedMessages.h"
#include "business/AsciiCase.h"
#include "business/TextUtils.h"
#include "connection/BuscaTroca.h"
#include "data/DbError.h"
#include "registry/ConsultaCep.h"
#include "spreadsheets/Planilha.h"
#include "ui/FileDialogs.h"
#include "ui/StatusWindow.h"

#include <QSet>

#include <optional>

namespace {

// The gauge's end, as the suite has always shown it for these imports.
constexpr qint64 kFimDoIndicador = 5567;

// The spreadsheet the user picks; nothing after saying so when cancelled.
std::optional<Planilha> escolherPlanilha(const QString& avisoAoCancelar)
{
    const QString caminho = ui::fileDialogs().openFile(QString(), QString());
    if (caminho.isEmpty()) {
        sharedMessages().information(avisoAoCancelar);
        return std::nullopt;
    }
    return lerPlanilha(caminho);
}

// Assigns the values of one sheet row; a value the table cannot hold names
// the row, and nothing read so far is kept.
template <typename Atribui>
void atribuiLinha(CachedDataSet& destino, int linha, Atribui&& atribui)
{
    try {
        atribui();
    } catch (const DbError& erro) {
        destino.cancelUpdates();
        destino.close();
        throw DbError(QStringLiteral("Linha %1 da planilha: %2 Nada foi gravado.").arg(linha).arg(erro.message()));
    }
}

// The list with its statement replaced, read afresh.
void carregar(CachedDataSet& lista, const QString& sql)
{
    lista.close();
    lista.setCommandText(sql);
    lista.open();
}

} // namespace

void TdmCadastro::AtualizarTabelaCest()
{
    const std::optional<Planilha> planilha = escolherPlanilha(QStringLiteral("Selecione a planilha"));
    if (!planilha)
        return;
    carregar(cdsAuxCadastro, QStringLiteral(" select CEST,NCM,DESCRICAO from TAB_CEST "));

    ui::StatusWindow status(QStringLiteral("Aguarde... "));
    status.setMaximum(kFimDoIndicador);
    qint64 lidas = 0;
    for (int linha = 4; !trimBlanks(planilha->texto(linha, 1)).isEmpty(); ++linha) {
        cdsAuxCadastro.append();
        atribuiLinha(cdsAuxCadastro, linha, [&] {
            cdsAuxCadastro.setValue(QStringLiteral("CEST"), planilha->texto(linha, 1));
            cdsAuxCadastro.setValue(QStringLiteral("NCM"), planilha->texto(linha, 2));
            cdsAuxCadastro.setValue(QStringLiteral("DESCRICAO"), planilha->texto(linha, 3));
        });
        cdsAuxCadastro.post();
        status.setPosition(++lidas);
    }
    TCadastro().fGravaRegistrosAvisando(cdsAuxCadastro, QStringLiteral("a tabela CEST da planilha"));
}

void TdmCadastro::AtualizarTabelaIbge()
{
    const std::optional<Planilha> planilha = escolherPlanilha(QStringLiteral("selecione a planilha"));
    if (!planilha)
        return;
    carregar(cdsAuxCadastro, QStringLiteral(" select cod_ibge, cidade , uf from cidades "));
    QSet<QString> existentes;
    for (cdsAuxCadastro.first(); !cdsAuxCadastro.eof(); cdsAuxCadastro.next())
        existentes.insert(cdsAuxCadastro.text(QStringLiteral("COD_IBGE")));
    cdsAuxCadastro.close();
    TCadastro().pAbrirCadastro(cdsCidades, QString(), QStringLiteral("-1"), QStringLiteral("I"));

    ui::StatusWindow status(QStringLiteral("Aguarde... "));
    status.setMaximum(kFimDoIndicador);
    // Nothing of this run is stored before the end, so the next free ID stays
    // what it was: it is read once, and the count of added rows keeps the new
    // IDs apart.
    std::int64_t proximoId = 0;
    std::int64_t adicionadas = 0;
    qint64 lidas = 0;
    for (int linha = 3; !trimBlanks(planilha->texto(linha, 2)).isEmpty(); ++linha) {
        const QString codigo = planilha->texto(linha, 2);
        if (!existentes.contains(codigo)) {
            if (proximoId == 0)
                proximoId = TGerarCodigos().fGeraCodigo(QStringLiteral("cidades"), QStringLiteral("Id"));
            if (proximoId == 0) {  // the generator has reported why
                cdsCidades.cancelUpdates();
                cdsCidades.close();
                return;
            }
            cdsCidades.append();
            atribuiLinha(cdsCidades, linha, [&] {
                cdsCidades.setValue(QStringLiteral("ID"), proximoId + adicionadas);
                cdsCidades.setValue(QStringLiteral("COD_IBGE"), codigo);
                cdsCidades.setValue(QStringLiteral("CIDADE"), asciiUpper(fTiraAcentos(planilha->texto(linha, 3))));
                cdsCidades.setValue(QStringLiteral("UF"), planilha->texto(linha, 1));
            });
            cdsCidades.post();
            ++adicionadas;
        }
        status.setPosition(++lidas);
    }
    TCadastro().fGravaRegistrosAvisando(cdsCidades, QStringLiteral("os municípios da planilha"));
}

void TdmCadastro::BuscarCep(const QString& vCEP)
{
    const ResultadoCep resultado = consultarCep(vCEP);
    xEndereco.clear();
    xBairro.clear();
    xCidade.clear();
    xUf.clear();
    if (!resultado.falha.isEmpty())
        sharedMessages().error(resultado.falha);
    // The last address decides, as the suite has always done.
    for (const EnderecoCep& endereco : resultado.enderecos) {
        xEndereco = asciiUpper(endereco.tipoLogradouro) + QLatin1Char(' ') + asciiUpper(endereco.logradouro);
        xBairro = asciiUpper(endereco.bairro);
        xCidade = asciiUpper(fRemoveAcento(endereco.municipio));
        xUf = asciiUpper(endereco.uf);
    }
}
