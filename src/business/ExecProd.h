#pragma once

#include <QString>

#include <cstdint>

// Runs a numbering stored procedure on the main connection and hands back one
// of its integer outputs. The procedure's parameters come from the database's
// own description of it; inputs are passed as null.
//
// Output names are those the database gives: plain on Firebird ("VNRINTEG"),
// with a leading "@" on SQL Server ("@VNRINTEG"). Errors reach the caller as
// DbError, an unknown procedure or output name included.
class ExecProd
{
public:
    ExecProd();
    ~ExecProd();
    ExecProd(const ExecProd&) = delete;
    ExecProd& operator=(const ExecProd&) = delete;

    std::int64_t ExecutaProc(const QString& vProcedure, const QString& vParametroSaida);
};
