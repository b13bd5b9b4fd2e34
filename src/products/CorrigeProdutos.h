#pragma once

#include "data/DbValue.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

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
    // How many products a correction changed; empty when its statement failed.
    using Alterados = std::optional<std::int64_t>;

    explicit TCorrigeProdutos(TdmCorrigeProdutos& modulo);

    // Reload a list; true when it now holds at least one product.
    bool AbreUnidade();
    bool AbreNCM();
    bool AbreCFOP();
    bool AbreCFOPSAT();
    bool AbreICMS();
    bool AbreICMSSAT();

    // Fill the column of every incomplete product with the value as given and
    // return how many products changed. Throw, with nothing changed, when the
    // column's list as last loaded was empty or when the statement failed.
    std::int64_t AlteraNCM(const QString& vValor);
    std::int64_t AlteraCFOP(const QString& vValor);
    std::int64_t AlteraCFOPSAT(const QString& vValor);
    std::int64_t AlteraICMS(const QString& vValor);
    std::int64_t AlteraICMSSAT(const QString& vValor);

    // Fill UNIDADE of every incomplete product; empty when the statement
    // failed. Never throws and does not look at the unit list.
    Alterados AlteraUnidade(const QString& vValor);

    // The shared fill: the value travels as a statement parameter. Only the six
    // fiscal columns of this module are accepted (by name, ignoring case); any
    // other name gives an empty result without touching the database, as does
    // any database error.
    Alterados AlteraProdutoCampo(const QString& vCampo, const QString& vValor);

    // Copy CFOP into empty CFOPSAT, TRIB_ICMS into empty TRIB_ICMS_SAT, for
    // products whose ordinary column is filled; empty on a database error.
    Alterados ConverteCFOP();
    Alterados ConverteICMS();

    // What the user is told after a correction changed `quantos` products.
    static QString TextoAlterados(std::int64_t quantos);

private:
    std::int64_t altera(const CachedDataSet& lista, const QString& vCampo, const QString& vValor);
    Alterados executa(const QString& sql, const std::vector<DbValue>& params = {});

    CachedDataSet& cdsUnidade;
    CachedDataSet& cdsNCM;
    CachedDataSet& cdsCFOP;
    CachedDataSet& cdsCFOPSAT;
    CachedDataSet& cdsICMS;
    CachedDataSet& cdsICMSSAT;
    SqlCommand& qryAux;
};
