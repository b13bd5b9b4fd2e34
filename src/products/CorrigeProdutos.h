#pragma once

#include <QString>

class CachedDataSet;
class SqlCommand;
class TdmCorrigeProdutos;

// Reloads the lists of incomplete products and fills or converts a fiscal
// column for every incomplete product at once. Each correction commits on its
// own and touches the products that are incomplete when it runs, whatever the
// list on screen holds.
class TCorrigeProdutos
{
public:
    explicit TCorrigeProdutos(TdmCorrigeProdutos& modulo);

    // Reload a list; true when it now holds at least one product.
    bool AbreUnidade();
    bool AbreNCM();
    bool AbreCFOP();
    bool AbreCFOPSAT();
    bool AbreICMS();
    bool AbreICMSSAT();

    // Fill the column of every incomplete product with the value as given.
    // Throw, with nothing changed, when the column's list as last loaded was
    // empty or when the statement failed.
    void AlteraNCM(const QString& vValor);
    void AlteraCFOP(const QString& vValor);
    void AlteraCFOPSAT(const QString& vValor);
    void AlteraICMS(const QString& vValor);
    void AlteraICMSSAT(const QString& vValor);

    // Fill UNIDADE of every incomplete product; false when the statement
    // failed. Never throws and does not look at the unit list.
    bool AlteraUnidade(const QString& vValor);

    // The shared fill: the value travels as a statement parameter. Only the six
    // fiscal columns of this module are accepted (by name, ignoring case); any
    // other name gives false without touching the database, as does any
    // database error.
    bool AlteraProdutoCampo(const QString& vCampo, const QString& vValor);

    // Copy CFOP into empty CFOPSAT, TRIB_ICMS into empty TRIB_ICMS_SAT, for
    // products whose ordinary column is filled; false on a database error.
    bool ConverteCFOP();
    bool ConverteICMS();

private:
    void altera(const CachedDataSet& lista, const QString& vCampo, const QString& vValor);
    bool executa(const QString& sql);

    CachedDataSet& cdsUnidade;
    CachedDataSet& cdsNCM;
    CachedDataSet& cdsCFOP;
    CachedDataSet& cdsCFOPSAT;
    CachedDataSet& cdsICMS;
    CachedDataSet& cdsICMSSAT;
    SqlCommand& qryAux;
};
