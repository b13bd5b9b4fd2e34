#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <vector>

// One address the postal-code service knows for a code.
struct EnderecoCep
{
    QString tipoLogradouro;  // "Rua", "Avenida"...; may be empty
    QString logradouro;
    QString bairro;
    QString municipio;
    QString uf;
};

struct ResultadoCep
{
    // Empty for a code the service does not know, and after a failure.
    std::vector<EnderecoCep> enderecos;
    // Why no answer could be used, in Portuguese; empty when the service
    // answered, whether it knew the code or not.
    QString falha;
};

// Asks the postal-code service ([Cep] Url of assistente.ini, República
// Virtual's form: GET ?cep=<8 digits>&formato=json) for the addresses of
// cep, of which only the digits count: any mask is dropped, and anything but
// eight digits is refused without a request. Blocks, without taking user
// input, until the answer comes or the request time-out passes.
ResultadoCep consultarCep(const QString& cep);

// What the service's answer body says; url is the address asked, named in
// the failure when the body is not the service's JSON.
ResultadoCep lerRespostaCep(const QByteArray& body, const QUrl& url);
