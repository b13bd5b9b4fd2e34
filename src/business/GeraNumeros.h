#pragma once

#include "data/DbValue.h"

#include <QString>

#include <cstdint>
#include <functional>

class CachedDataSet;
class DbConnection;

// The library's free number and code generators, on the main connection.
//
// The procedure generators rely on database sequences and never repeat a
// number. The maximum-plus-one generators read what is stored: two
// workstations asking at once get the same number, and only the unique keys of
// the schema keep a duplicate from being stored. A caller saving a row numbered
// by them does so with fGravaNumerado, which takes a fresh number when the
// save meets a duplicate.

// Next integration number from CRIANRINTEG, ten digits; empty after reporting
// a failure in an error box.
QString fCriaNrInteg();
// Next invoice-item identifier from CRIANRITENSNF. Errors reach the caller.
std::int64_t fCriaNr_Itens_NF();
// Next invoice number of a type (TIPO_NF), per company when SISTEMA /
// MULTIEMPRESA is "SIM" and per series when one is selected. The maximum is
// taken over the numeric value of the stored numbers that are all digits, so
// numbers keep growing past "999999". Six digits at least. Errors reach the
// caller.
QString fCriaNrNota(const QString& vTipoNf);
// Next product code of a type (TIPO_PROD), padded to vTamanho; empty after
// reporting a failure (a stored code that is not a number) in an error box.
QString fGeraCodigoPro(const QString& vTipoProd, int vTamanho);
// Next value of an integer column; 0 after reporting a failure in an error box
// (an unknown table or column among them).
std::int64_t fGeraCodigo(const QString& vTabela, const QString& vCampo);

// "select max(<column>) as codigo from <table>" with both names as the
// database stores them, quoted. Throws DbError when the table has no such
// column, so no name given by a caller reaches a statement unchecked.
QString maxPlusOneStatement(DbConnection& connection, const QString& vTabela, const QString& vCampo);

// Saves a dataset whose current row is numbered by a maximum-plus-one
// generator: assigns vProximo() to vCampo and applies the pending changes;
// while the database refuses them for a duplicate key (another workstation
// stored the same number first), pauses briefly and takes a fresh number, up to
// vTentativas tries. While the refused numbers keep moving (other workstations
// are storing theirs), the tries go on past vTentativas until the numbering
// wait of assistente.ini is spent. Any other refusal, an empty or null number,
// or running out of tries drops the pending changes and answers false; an error that
// keeps the database from being reached is reported in a plain box ("Erro na
// função [fGravaNumerado]: ") and keeps the changes for a later save. The
// dataset is closed after a save or a refusal.
bool fGravaNumerado(CachedDataSet& vCds, const QString& vCampo, const std::function<DbValue()>& vProximo,
                    int vTentativas = 5);
