#pragma once

#include <QString>

// What the maker's server-connection lookup answered for a company.
struct ServerLookupResult
{
    enum class Kind {
        Path,              // `path` holds the database string for edtCaminho
        NotJson,           // an answer came, but not a JSON object with a text `caminho`
        TransportFailure,  // no answer: refused, unreachable, reset or timed out
    };

    Kind kind = Kind::NotJson;
    QString path;
    QString failure;  // for the user: the service, its address, why, and the setting to check
};

// Asks the lookup service (GET <base>/ConexaoServidor?cnpj=<cnpj>, basic
// authentication) for the database string of the company with this CNPJ; an
// empty CNPJ is sent as well. Blocks, without taking user input, until the
// answer arrives or the request time-out passes. The HTTP status is not
// looked at: any answer's body is read. In the answer a "-" stands for a
// backslash, which the result already carries.
ServerLookupResult BuscaCaminhoConexao(const QString& cnpj);

// What an answer's body says: Path or NotJson (never TransportFailure).
ServerLookupResult serverLookupAnswer(const QByteArray& utf8Body);
