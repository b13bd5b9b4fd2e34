#pragma once

#include <QDate>
#include <QString>

class CachedDataSet;

// The day a bank credits a collected receivable: its due date plus the bank's
// release days, never on a weekend. Holidays are not considered.
class TDiaCreditoCobranca
{
public:
    const QDate& Vencimento() const { return FVencimento; }
    void setVencimento(const QDate& value) { FVencimento = value; }
    int DiasCobranca() const { return FDiasCobranca; }
    void setDiasCobranca(int value) { FDiasCobranca = value; }
    const QString& CodBanco() const { return FCodBanco; }
    void setCodBanco(const QString& value) { FCodBanco = value; }

    // The release date for Vencimento and CodBanco; leaves the day count used
    // in DiasCobranca. A due date on a weekend counts from the next Monday,
    // and a release that lands on a weekend moves to the next Monday.
    QDate RetornaDataLiberacao();
    // DiasCobranca from the bank's row; a bank missing, or with no or 0 days,
    // takes RECEBER/DLIBERACAO_COB of CONFIG, whose text must be an integer
    // (otherwise std::runtime_error). Database errors reach the caller.
    void BuscaDiasLiberacaoBanco();
    // Days to the next Monday for a Saturday (2) or a Sunday (1); 0 otherwise.
    static int VerificaFimSemana(const QDate& date);

private:
    QDate FVencimento;
    int FDiasCobranca = 0;
    QString FCodBanco;
};

// Makes every post of the receivable view (new or edited row) fill DATA_LIB
// and DIASCOBRANCA from DATA_VEN and COD_BANCO; a row without a due date gets
// neither. An error aborts the post.
void instalaDataLiberacaoReceber(CachedDataSet& cdsIntegReceber);
