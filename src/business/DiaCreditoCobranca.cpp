/*
 * Works out when a bank releases a collected receivable and stores the result in the row being
 * posted. The hook on the receivable view hands due date and bank code to a TDiaCreditoCobranca,
 * which reads the days first and then moves the dates off weekends. The bank lookup goes through
 * the global dmDiaCreditoCobranca, so that module must exist before a row with a due date is
 * posted.
 */
#include "business/DiaCreditoCobranca.h"

#include "business/DmDiaCreditoCobranca.h"
#include "business/LerConfig.h"
#include "business/TextFunctions.h"

#include <stdexcept>

QDate TDiaCreditoCobranca::RetornaDataLiberacao()
{
    BuscaDiasLiberacaoBanco();
    // The days are added before the second check, so weekends in between
    // count as ordinary days.
    const QDate release = FVencimento.addDays(VerificaFimSemana(FVencimento) + FDiasCobranca);
    // Due on a Friday with 1 day, the release falls on Saturday and moves 2 days to Monday; due on
    // a Saturday with 3 days, it is 2 + 3 days later, a Thursday, and stays.
    return release.addDays(VerificaFimSemana(release));
}

void TDiaCreditoCobranca::BuscaDiasLiberacaoBanco()
{
    if (!dmDiaCreditoCobranca)
        throw std::logic_error("o módulo de dias de cobrança não foi criado");
    // Cleared first so that an earlier count, or one given through setDiasCobranca, cannot pass
    // for this bank's.
    FDiasCobranca = 0;
    CachedDataSet& banco = dmDiaCreditoCobranca->cdsDLiberacaoCobranca;
    banco.close();
    banco.setParam(QStringLiteral("codbanco"), FCodBanco);
    banco.open();
    if (!banco.isEmpty()) {
        const DbValue dias = banco.value(QStringLiteral("DIASCOBRANCA"));
        if (!dias.isNull())
            FDiasCobranca = int(dias.toInt());
    }
    banco.close();
    if (FDiasCobranca == 0)
        FDiasCobranca = toInteger(fLerConfig(QStringLiteral("RECEBER"), QStringLiteral("DLIBERACAO_COB")));
}

int TDiaCreditoCobranca::VerificaFimSemana(const QDate& date)
{
    // The match is on the exact lower-case Portuguese day name; a name in any other form counts as
    // a weekday.
    const QString name = longDayName(date);
    if (name == QStringLiteral("sábado"))
        return 2;
    if (name == QStringLiteral("domingo"))
        return 1;
    return 0;
}

void instalaDataLiberacaoReceber(CachedDataSet& cdsIntegReceber)
{
    cdsIntegReceber.beforePost = [](CachedDataSet& receber) {
        const DbValue vencimento = receber.value(QStringLiteral("DATA_VEN"));
        // Counting from the calendar's day zero would give a meaningless date.
        if (vencimento.isNull()) {
            receber.setValue(QStringLiteral("DATA_LIB"), DbValue::null());
            receber.setValue(QStringLiteral("DIASCOBRANCA"), DbValue::null());
            return;
        }
        TDiaCreditoCobranca dia;
        dia.setVencimento(vencimento.toDate());
        dia.setCodBanco(receber.text(QStringLiteral("COD_BANCO")));
        // The date comes before the count because RetornaDataLiberacao is what fills DiasCobranca.
        receber.setValue(QStringLiteral("DATA_LIB"), dia.RetornaDataLiberacao());
        receber.setValue(QStringLiteral("DIASCOBRANCA"), dia.DiasCobranca());
    };
}
